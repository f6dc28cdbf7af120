#pragma once

#include <QPixmap>
#include <QRect>
#include <QString>
#include <QVector>
#include <QWidget>

#include "widgets/ItemList.h"

// One row of the event list.
struct RECORD_ITEM
{
    QString text;
    int icon = 0;   // 0 down, 1 up, 2 delay; any other value draws no icon
    int data = 0;   // the Macro tab's index of the row's event in its event store
    QRect rect;     // where the row was painted last; null until then
};

// The scrolling list of a macro's events: 30-pixel rows with an icon and a
// text, a hover and a selected row, and a thin scroll bar at the right edge
// once the rows are taller than the list. It emits nothing; the Macro tab
// drives it through the row operations. None of them moves the hover or
// the selected index but clearList and the selection calls, so an index may
// be left at or past the last row (it then highlights nothing).
class RecordList : public QWidget
{
    Q_OBJECT
public:
    explicit RecordList(QWidget* parent = nullptr);
    ~RecordList() override;

    void setPixmap(QString down, QString up, QString delay);
    // Appends a row and scrolls to the end; returns its index.
    int addItem(QString text, int icon, int data);
    // Puts a row before row index (-1 or an empty list: at the end) and
    // scrolls to the end; returns the new row count - 1. An index below -1 or
    // at or past the row count is refused: nothing changes, the result is 0.
    int insertItem(int index, QString text, int icon, int data);
    void deleteItem(int index);
    void swapItem(int a, int b);
    // Selects a row; any other index (-1 too) is ignored.
    void setCurSel(int index);
    int getCurSel();
    // The row's data; -1 outside the rows.
    int getItemData(int index);
    void clearList();

    int count() const { return items.size(); }
    const RECORD_ITEM* itemAt(int index) const { return m_list.at(index); }
    int hoverRow() const { return hoverIndex; }
    VerticalScroll* scroll() const { return scrollBar; }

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
    void initComponent();
    void placeScrollBar();
    // Shows the bar when the rows are taller than the list and sets its range.
    void updateScrollBar(bool toEnd);

    ardel::itemlist::ItemList<RECORD_ITEM, &RECORD_ITEM::rect> m_list{this, -1};
    // The rows, the hover row and the selected row, kept by m_list.
    QVector<RECORD_ITEM*>& items = m_list.itemsField();
    int& hoverIndex = m_list.hoverField();
    int& selectIndex = m_list.selectedField();
    QPixmap downPixmap;
    QPixmap upPixmap;
    QPixmap delayPixmap;
    VerticalScroll* scrollBar = nullptr;
};
