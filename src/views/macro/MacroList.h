#pragma once

#include <QPixmap>
#include <QRect>
#include <QString>
#include <QVector>
#include <QWidget>

#include "widgets/ItemList.h"

// One row of the macro list: a macro slot.
struct MACRO_ITEM
{
    QString name;
    qint64 macro_id = 0;
    QRect rect;  // where the row was painted last; null until then
};

// The column of macro slots at the left of the Macro tab. Rows are 30
// pixels apart and drawn with one half of a two-state background image; a
// left press on a row selects it and reports its macro id, also when the
// row was selected already.
class MacroList : public QWidget
{
    Q_OBJECT
public:
    explicit MacroList(QWidget* parent = nullptr);
    ~MacroList() override;

    // Cuts the image into the normal (left half) and highlight (right half)
    // row backgrounds.
    void SetItemImage(QString path);
    int addItem(QString name, qint64 macro_id);
    // Deletes every row; the indexes keep their values.
    void clearList();
    // Selects a row without a signal; an index outside the rows, or the
    // selected one, changes nothing.
    void SetSelectItem(int index);
    // The selected row's macro id; 0 without a selected row.
    qint64 GetSelectMacroID();

    int count() const { return items.size(); }
    const MACRO_ITEM* itemAt(int index) const { return m_list.at(index); }
    int hoverRow() const { return hoverIndex; }
    int selectedRow() const { return selectIndex; }

signals:
    void signal_macrolist_leftbuttondown(qint64 macro_id);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    ardel::itemlist::ItemList<MACRO_ITEM, &MACRO_ITEM::rect> m_list{this, -1};
    // The rows, the hover row and the selected row, kept by m_list.
    QVector<MACRO_ITEM*>& items = m_list.itemsField();
    int& hoverIndex = m_list.hoverField();
    int& selectIndex = m_list.selectedField();
    QPixmap normalPixmap;
    QPixmap highlightPixmap;
};
