/*
 * Gives a schedule cell a combo box editor when the model lists choice items for it, and leaves
 * every other cell to the standard editor. Indices from a sorted or filtered view are mapped to
 * the model's own before the model is asked, so the lookup does not shift. The chosen item is
 * written back as text in the edit role.
 */
#include "gui/schedule/choicedelegate.h"

#include "gui/schedule/schedulemodel.h"

#include <QAbstractProxyModel>
#include <QComboBox>

namespace cablecalc {
namespace {

// The model's own index behind a view's (sorted, filtered) one.
QModelIndex sourceIndex(const QModelIndex& index) {
    // A view over a proxy passes proxy indices, and their row and column need not match the
    // model's.
    if (const auto* proxy = qobject_cast<const QAbstractProxyModel*>(index.model())) return proxy->mapToSource(index);
    return index;
}

}  // namespace

ChoiceDelegate::ChoiceDelegate(const ScheduleModel* model, QObject* parent)
    : QStyledItemDelegate(parent), model_(model) {}

bool ChoiceDelegate::isChoice(const QModelIndex& index) const {
    const QModelIndex source = sourceIndex(index);
    // An empty item list means the cell gets the standard line edit.
    return !model_->choiceItems(source.row(), source.column()).isEmpty();
}

QWidget* ChoiceDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const {
    if (!isChoice(index)) return QStyledItemDelegate::createEditor(parent, option, index);
    auto* box = new QComboBox(parent);
    const QModelIndex source = sourceIndex(index);
    box->addItems(model_->choiceItems(source.row(), source.column()));
    box->setAccessibleName(model_->headerData(source.column(), Qt::Horizontal, Qt::DisplayRole).toString());
    return box;
}

void ChoiceDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* box = qobject_cast<QComboBox*>(editor);
    if (!box) return QStyledItemDelegate::setEditorData(editor, index);
    // findText gives -1 when the cell's text is not one of the items, which leaves the box with no
    // selection.
    box->setCurrentIndex(box->findText(index.data(Qt::EditRole).toString()));
}

void ChoiceDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    auto* box = qobject_cast<QComboBox*>(editor);
    if (!box) return QStyledItemDelegate::setModelData(editor, model, index);
    // With no item selected, nothing is written and the cell keeps its value.
    if (box->currentIndex() >= 0) model->setData(index, box->currentText(), Qt::EditRole);
}

}  // namespace cablecalc
