#pragma once

#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QVector>
#include <QWidget>

class QMutex;
class QPainter;

// One key of the key tester. Owned by the tester's item list.
struct KEY_ITEM
{
    int index = 0;        // item count when the key was added
    int code = 0;         // key code
    QString label;        // one line, or two legends separated by a line feed
    QRect rect;           // board pixels
    bool tested = false;  // pressed and released since the last reset
    bool down = false;    // held
};

// The key tester of the Key tab's KEYTEST page: a fixed board of keys, each
// drawn untested, held (moved 2 px) or tested (light background). It takes
// no mouse input and emits nothing; the Key tab marks its keys from the key
// events it receives.
class KeyboardTestCtrl : public QWidget
{
    Q_OBJECT
public:
    explicit KeyboardTestCtrl(QWidget* parent = nullptr);
    ~KeyboardTestCtrl() override;

    void setKeyBkgImage(QString normal, QString tested);
    // Stores the board size and centres the board in the widget.
    void setWidthAndHeight(int width, int height);
    // Appends a key (no duplicate check, no repaint); returns its position.
    int addKeyItem(QString label, int code, QRect rect);
    void clearAllKeys();

    // The first key with that code; each repaints, also when none has it.
    void setKeyDown(int code, bool down);
    void setKeyCheck(int code, bool tested);
    void resetAllKeysState(bool tested);
    // Releases every held key; repaints.
    void releaseAllKeys();

    // State read-back.
    int keyCount() const { return m_items.size(); }
    const KEY_ITEM* itemAt(int position) const;
    // The first key with that code, or nullptr.
    const KEY_ITEM* itemByCode(int code) const;
    QPoint origin() const { return QPoint(m_origin_x, m_origin_y); }
    QSize boardSize() const { return QSize(m_board_width, m_board_height); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    KEY_ITEM* findItem(int code) const;
    void drawKeyImage(QPainter& painter, const QPixmap& image, const QRect& r);
    void drawKeyText(QPainter& painter, const KEY_ITEM* item, QRect r);

    int m_origin_x = 6;
    int m_origin_y = 6;
    int m_board_width = 0;
    int m_board_height = 0;
    QPixmap m_bkg_normal;
    QPixmap m_bkg_tested;
    QPixmap m_slice_left;
    QPixmap m_slice_middle;
    QPixmap m_slice_right;
    QVector<KEY_ITEM*> m_items;
    QMutex* m_mutex = nullptr;
};
