#pragma once

#include <QRect>
#include <QString>
#include <QVector>
#include <QWidget>

#include "widgets/ItemList.h"

// One tab of the catalogue's tab strip.
struct TAB_ITEM
{
    QString text;
    int width = 0;
    QRect tab;   // from the last paint
};

// The tab strip of the function catalogue. A left press on a tab reports
// its index at once.
class KeyTypeTab : public QWidget
{
    Q_OBJECT
public:
    explicit KeyTypeTab(QWidget* parent = nullptr);
    ~KeyTypeTab() override;

    void clearItems();
    void addItem(QString text, int width);
    void setSelectKeyType(int index);
    // Takes effect at the next repaint.
    void setItemText(int index, QString text);

    int itemCount() const { return m_list.count(); }
    const TAB_ITEM* itemAt(int index) const { return m_list.at(index); }
    int hoverIndex() const { return m_list.hover(); }
    int selectedIndex() const { return m_list.selected(); }

signals:
    void signal_keytype_tab_leftbuttondown(int index);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The items, the hover index and the selected index.
    ardel::itemlist::ItemList<TAB_ITEM, &TAB_ITEM::tab> m_list{this, -1};
};
