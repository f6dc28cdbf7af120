#pragma once

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QObject>
#include <QString>
#include <QVector>

class QSocketNotifier;
class QTimer;

// The environment of ardel-keyboard-virtual:
//
//   ARDEL_VIRTUAL_KEYBOARDS  models plugged in at start, comma-separated
//                            model names of the model table
//                            ("Ardel100,Ardel80")
//   ARDEL_VIRTUAL_LOG        file to which every report the virtual
//                            keyboards see is appended, one line each:
//                            <ms since start> <model> <interface> <in|out> <hex>
//   ARDEL_VIRTUAL_CONTROL    FIFO or plain file watched for lines
//                              plug MODEL
//                              unplug MODEL
//                              notify MODEL mac 0|1
//                              vanish MODEL K   (unplugged right after its
//                                               next K transfers, as if
//                                               pulled mid-sequence)
//                              deny MODEL       (its nodes, plugged now or
//                                               later, refuse opening for
//                                               lack of permission, as
//                                               without the udev rule)
//                              allow MODEL      (takes that back)
//
// Plugging and unplugging drive the hot-plug layer at once, as a real
// keyboard's udev events would.
class VirtualControl : public QObject
{
public:
    VirtualControl();
    ~VirtualControl() override;

    // Plugs the models of ARDEL_VIRTUAL_KEYBOARDS; before the device manager
    // is first used, so that they are there at start.
    void plugInitialKeyboards();
    // Opens the log and the control file of the environment.
    void start();

    // One control line; false when it was not understood.
    bool handleLine(const QByteArray& line);

private:
    bool plug(const QString& model);
    bool unplug(const QString& model);
    bool notify(const QString& model, int mac);
    bool vanish(const QString& model, int transfers);
    bool setAccess(const QString& model, bool denied);
    QString modelOf(int device);
    QVector<int> pluggedOf(const QString& model);
    void readControl();
    void pollControlFile();
    void flushLog();

    QHash<int, QString> m_modelOfDevice;   // device id -> model name
    QHash<QString, bool> m_denied;         // model name -> its nodes refuse opening
    QFile m_log;
    QString m_controlPath;
    int m_controlFd = -1;
    int m_controlKeepAlive = -1;           // our own writer, so the FIFO never reports end of file
    bool m_controlIsFifo = false;
    qint64 m_controlOffset = 0;
    QByteArray m_pending;
    QSocketNotifier* m_notifier = nullptr;
    QTimer* m_controlTimer = nullptr;
    QTimer* m_logTimer = nullptr;
};
