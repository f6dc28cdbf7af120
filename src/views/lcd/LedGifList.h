#pragma once

#include <QRect>
#include <QString>
#include <QVector>
#include <QWidget>

#include "widgets/ItemList.h"

// One row of the animation list, owned by the list.
struct GIF_ITEM
{
    QString name;
    QString filePath;
    qint64 ledId = 0; // row id of the stored import; 0 for the built-in rows
    QRect rect;       // where the row was last painted; empty until then
};

// The LCD tab's owner-drawn animation list: plain text rows of 30 pixels,
// the built-in animations first, then the imported ones. A left press on a
// row selects it and reports its file. When the rows are taller than the
// list, a thin scroll bar along the right edge (and the wheel) scrolls
// them.
class LedGifList : public QWidget
{
    Q_OBJECT
public:
    explicit LedGifList(QWidget* parent = nullptr);
    ~LedGifList() override;

    int addItem(QString name, QString filePath, qint64 ledId);
    void setItemText(int index, QString name);
    void SetSelectItem(int index);
    qint64 GetItemGIFLedID(int index) const;
    QString GetItemGIFFilePath(int index) const;
    void deleteItem(int index);
    void clearList();
    // Scrolls to the last row (nothing when all rows fit).
    void scrollToEnd();
    VerticalScroll* scroll() const { return scrollBar; }
    // A row's name as the list shows it: control characters (a newline, a
    // tab, ...) and line or paragraph separators become spaces, so that the
    // name stays on its one line. The row keeps the name as it was given.
    static QString shownName(const QString& name);

private:
    ardel::itemlist::ItemList<GIF_ITEM, &GIF_ITEM::rect> m_list{this, -1};

public:
    // The rows, the hover row and the selected row, kept by m_list; the
    // LCD tab reads them directly.
    QVector<GIF_ITEM*>& items = m_list.itemsField();
    int& hoverIndex = m_list.hoverField();
    int& selectIndex = m_list.selectedField();

signals:
    void signal_ledgiflist_leftbuttondown(QString file_path);

public slots:
    void slot_scroll_changepos(int pos);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeScrollBar();
    void updateScrollBar();
    // Where each row lies at the current scroll position.
    void layoutRows();

    VerticalScroll* scrollBar = nullptr;
};
