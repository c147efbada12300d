#pragma once
// Edits a supply, laying, cable, insulation or device kind cell with a list of the row's item
// texts, as the main window and its checks dialog offer them; every other cell with a line edit.

#include <QStyledItemDelegate>

namespace cablecalc {

class ScheduleModel;

class ChoiceDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    ChoiceDelegate(const ScheduleModel* model, QObject* parent);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    bool isChoice(const QModelIndex& index) const;
    const ScheduleModel* model_;
};

}  // namespace cablecalc
