#pragma once

#include <QPixmap>
#include <QRect>
#include <QString>
#include <QVector>
#include <QWidget>

#include "widgets/ItemList.h"

// One cell of the function grid.
struct VALUE_ITEM
{
    int value = 0;   // the function's key code
    QString label;
    QPixmap icon;    // loaded from an optional path; not drawn
    QRect cell;      // from the last paint
};

// The grid of function cells that catalogue tabs 1 to 5 show in place of the
// BASIC picker. A left press on a cell reports its function at once.
class KeyValueList : public QWidget
{
    Q_OBJECT
public:
    explicit KeyValueList(QWidget* parent = nullptr);
    ~KeyValueList() override;

    void clearItems();
    void addKeyInfo(int value, QString label, QString iconPath);
    void setSelectKeyValue(int value);
    int getSelectKeyValue(QString& label);

    int itemCount() const { return m_list.count(); }
    const VALUE_ITEM* itemAt(int index) const { return m_list.at(index); }
    int hoverIndex() const { return m_list.hover(); }
    int selectedIndex() const { return m_list.selected(); }

signals:
    void signal_keyvalue_leftbuttondown(int key_value);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The items, the hover index and the selected index.
    ardel::itemlist::ItemList<VALUE_ITEM, &VALUE_ITEM::cell> m_list{this, -1};
};
