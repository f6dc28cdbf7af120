#pragma once

#include <QWidget>

// The Macro tab view. The main window drives it through execute_task():
// 200 reloads the macro list from the profile store, 202 sets the texts
// again. It emits 201 on signal_macroview_task after the user saved a macro.
//
// This is the tab's frame; the macro list and the event editor fill it in.
class ViewTabMacro : public QWidget
{
    Q_OBJECT
public:
    explicit ViewTabMacro(QWidget* parent = nullptr);
    ~ViewTabMacro() override;

    void init_ui();
    void execute_task(int task_cmd);
    void resetLanguage();

    // Macros listed by the last reload.
    int macroCount() const { return m_macro_count; }

signals:
    void signal_macroview_task(int task_cmd);

private:
    void loadMacroList();

    int m_macro_count = 0;
};
