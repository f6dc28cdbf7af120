#pragma once

#include <QPixmap>
#include <QRect>
#include <QString>
#include <QVector>
#include <QWidget>

class VerticalScroll;

// One cell of the BASIC function picker.
struct FUNC_ITEM
{
    QString label;   // drawn when the cell has no character image
    int code = 0;    // the function's key code; 0x100 = no function
    int data2 = 0;
    int data3 = 0;
    QPixmap normal_image;
    QPixmap highlight_image;
    QRect cell;      // content coordinates, before scrolling
};

// The BASIC page of the function catalogue: a keyboard-shaped grid of fixed
// function cells. A left press picks the current cell, the left release
// reports it; the content is taller than the picker and scrolls vertically.
class KeyFuncControl : public QWidget
{
    Q_OBJECT
public:
    explicit KeyFuncControl(QWidget* parent = nullptr);
    ~KeyFuncControl() override;

    void initComponent();
    // Fills the catalogue with its fixed cells.
    void initItemInfo();
    void addKeyItem(QString label, int code, QRect cell, QString image);
    void clearItems();
    bool GetCurItemData(int& code, int& data2, int& data3, QString& label);
    void SetItemCheckByItemData(int code, int data2, int data3);

    // State read-back.
    int itemCount() const { return m_items.size(); }
    const FUNC_ITEM* itemAt(int index) const;
    int hoverIndex() const { return m_hover_index; }
    int currentIndex() const { return m_current_index; }
    int checkedIndex() const { return m_check_index; }
    int scrollOffset() const { return m_scroll_offset; }
    int contentHeight() const { return m_content_height; }
    VerticalScroll* scrollBar() const { return m_scroll; }

    // Resource path of the character image of a code.
    static QString characterImagePath(int code);

signals:
    void signal_keyfunc_leftbuttonup(int index);

public slots:
    void slot_scroll_changepos(int pos);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool validIndex(int index) const { return index >= 0 && index < m_items.size(); }
    void placeScrollBar();

    QVector<FUNC_ITEM*> m_items;
    int m_hover_index = -1;
    int m_current_index = -1;
    int m_check_index = -1;
    int m_content_height = 0;
    int m_scroll_offset = 0;
    VerticalScroll* m_scroll = nullptr;
};
