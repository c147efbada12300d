#pragma once
// A captioned group of radio buttons with an item index: -1 when none is selected. The
// change event fires only when the selection really changes, by the user or the program.

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

namespace cablecalc {

class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    RadioGroup(const QString& caption, const QStringList& items, QWidget* parent = nullptr);

    int itemIndex() const { return index_; }
    // Below 0 selects nothing; beyond the last item selects the last one.
    void setItemIndex(int index);
    int count() const;
    QRadioButton* item(int index) const;

    // The room the caption and the items need.
    QSize neededSize() const;

signals:
    void changed();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void itemToggled(int id, bool checked);
    void arrangeItems();
    void updateTabStop();
    int itemHeight() const;

    QButtonGroup* buttons_;
    int index_ = -1;
};

}  // namespace cablecalc
