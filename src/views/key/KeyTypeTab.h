#pragma once

#include <QRect>
#include <QString>
#include <QVector>
#include <QWidget>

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

    int itemCount() const { return m_items.size(); }
    const TAB_ITEM* itemAt(int index) const;
    int hoverIndex() const { return m_hover_index; }
    int selectedIndex() const { return m_select_index; }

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
    QVector<TAB_ITEM*> m_items;
    int m_hover_index = -1;
    int m_select_index = -1;
};
