#pragma once

#include <QRect>
#include <QString>
#include <QVector>
#include <QWidget>

#include "widgets/ItemList.h"

// One cell of the layer selector.
struct LAYER_ITEM
{
    QString text;
    int id = 0;   // the layer number
    QRect cell;   // from the last paint
};

// The layer selector above the keyboard picture: a caption followed by one
// cell per layer. A left press on a cell reports its layer at once.
class KeyLayerList : public QWidget
{
    Q_OBJECT
public:
    explicit KeyLayerList(QWidget* parent = nullptr);
    ~KeyLayerList() override;

    void clearItems();
    void setText(QString text);
    void addKeyLayer(QString text, int id);
    void SetSelectKeyLayerID(int id);

    int itemCount() const { return m_list.count(); }
    const LAYER_ITEM* itemAt(int index) const { return m_list.at(index); }
    int hoverIndex() const { return m_list.hover(); }
    int selectedIndex() const { return m_list.selected(); }
    QString text() const { return m_text; }

    // ---- part of the interface, not called by the program
    // The id of the selected cell; 0 when none is selected.
    int GetSelectKeyLayerID();

signals:
    void signal_keylayer_leftbuttondown(int index);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The items, the hover index and the selected index.
    ardel::itemlist::ItemList<LAYER_ITEM, &LAYER_ITEM::cell> m_list{this, 0};
    QString m_text;
};
