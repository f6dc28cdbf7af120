#pragma once

#include <QRect>
#include <QString>
#include <QVector>
#include <QWidget>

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
    int GetSelectKeyLayerID();

    int itemCount() const { return m_items.size(); }
    const LAYER_ITEM* itemAt(int index) const;
    int hoverIndex() const { return m_hover_index; }
    int selectedIndex() const { return m_select_index; }
    QString text() const { return m_text; }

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
    QVector<LAYER_ITEM*> m_items;
    int m_hover_index = -1;
    int m_select_index = 0;
    QString m_text;
};
