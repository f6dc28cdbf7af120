#pragma once

#include <QPixmap>
#include <QRect>
#include <QString>
#include <QVector>
#include <QWidget>

#include "widgets/ItemList.h"

class VerticalScroll;

// One row of the navigation list.
struct TYPE_ITEM
{
    QString text;
    QPixmap normal_icon;
    QPixmap highlight_icon;
    bool visible = true;
    int type = 0;   // the page reported on a press
    QRect row;      // from the last paint; null while hidden
};

// The Key tab's navigation list: one row per page, rows can be hidden, with
// its own scroll bar. A left press on a row reports its page at once.
class KeyTypeList : public QWidget
{
    Q_OBJECT
public:
    explicit KeyTypeList(QWidget* parent = nullptr);
    ~KeyTypeList() override;

    void initComponent();
    void clearItems();
    int addItem(QString text, QString iconPath, int type);
    void setSelectKeyType(int index);
    void setItemText(int index, QString text);
    void setItemShow(int index, bool show);

    int itemCount() const { return m_list.count(); }
    const TYPE_ITEM* itemAt(int index) const { return m_list.at(index); }
    int hoverIndex() const { return m_list.hover(); }
    int selectedIndex() const { return m_list.selected(); }
    VerticalScroll* scrollBar() const { return m_scroll; }

signals:
    void signal_keytype_leftbuttondown(int type);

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
    void placeScrollBar();

    // The items, the hover index and the selected index.
    ardel::itemlist::ItemList<TYPE_ITEM, &TYPE_ITEM::row> m_list{this, -1};
    int m_row_height = 50;
    VerticalScroll* m_scroll = nullptr;
};
