#pragma once

#include <QString>
#include <QWidget>

class QComboBox;
class QLabel;
class QStyledItemDelegate;
class CustomArea;
class MButton;
class MComboxBox;

// The Config tab: interface language, keyboard reset, factory restore and,
// on screen models, the sleep time and key response time. It stores the two
// settings itself and reports everything else to the main window as task
// codes: 500 language chosen, 501 reset confirmed, 502 restore confirmed,
// 504 a setting stored.
class ViewTabConfig : public QWidget
{
    Q_OBJECT
public:
    explicit ViewTabConfig(QWidget* parent = nullptr);
    ~ViewTabConfig() override;

    void init_ui();
    void uninit_ui();
    // 505 fills the setting rows for the selected model, 503 sets the texts
    // again; any other code is ignored.
    void execute_task(int task_cmd);
    void resetLanguage();
    // The modal YES/NO question: 1 for YES, 0 otherwise.
    int showMessage(QString text, QString title);

    QComboBox* languageBox() const { return m_combox_language; }
    MComboxBox* sleepTimeBox() const { return m_combox_sleeptime; }
    MComboxBox* keyDelayBox() const { return m_combox_keydelay; }
    MButton* resetButton() const { return m_btn_resetkb; }
    MButton* restoreButton() const { return m_btn_restore; }
    QLabel* sleepTimeLabel() const { return m_label_sleeptime; }
    QLabel* keyDelayLabel() const { return m_label_keydelay; }

signals:
    void signal_configview_task(int task_cmd);

public slots:
    void slot_combox_language_index(int index);
    void slot_click_resetkb();
    void slot_click_restore_factory();
    void slot_combox_sleeptime_index(int index);
    void slot_combox_keydelaytime_index(int index);

private:
    // Asks (YES/NO); true for YES when the keyboard selected when asking is
    // still the selected one. Otherwise the YES is ignored and the user is
    // told why (titled resultTitle): text ignoredText when another keyboard
    // has been selected in its place, goneText when it has gone.
    bool confirmForSelectedKeyboard(const QString& text, const QString& title, int ignoredText, int goneText,
                                    int resultTitle);

    void showSettingRows(bool show);
    static void selectByData(QComboBox* box, int value);
    // Stores the value of the chosen item under key and asks for the
    // settings to be sent, unless the boxes are being filled.
    void storeSettingChoice(QComboBox* box, int index, const QString& key);

    bool m_loading = true;
    QLabel* m_label_logo = nullptr;
    CustomArea* m_separator = nullptr;
    QLabel* m_label_language = nullptr;
    QComboBox* m_combox_language = nullptr;
    QStyledItemDelegate* m_language_delegate = nullptr;
    MButton* m_btn_resetkb = nullptr;
    MButton* m_btn_restore = nullptr;
    QLabel* m_label_keydelay = nullptr;
    MComboxBox* m_combox_keydelay = nullptr;
    QLabel* m_label_sleeptime = nullptr;
    MComboxBox* m_combox_sleeptime = nullptr;
};
