#include "gui/toolkit/accessibility.h"

#include "gui/toolkit/form.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QItemSelectionModel>

namespace cablecalc {
namespace {

// A combo box: its name (the entry shown when it has none), the entry shown as its value,
// and the drop-down list as its child.
class NamedComboBox : public QAccessibleWidget {
public:
    explicit NamedComboBox(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return box()->currentText();
        const QString own = QAccessibleWidget::text(t);  // its accessible name or its label's text
        return t == QAccessible::Name && own.isEmpty() ? box()->currentText() : own;
    }
    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override {
        if (index != 0) return nullptr;
        selectShownEntry();
        return QAccessible::queryAccessibleInterface(box()->view());
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child && child->object() == box()->view() ? 0 : -1;
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        s.expanded = box()->view()->isVisible();
        s.collapsed = !s.expanded;
        return s;
    }
    QStringList actionNames() const override { return QAccessibleWidget::actionNames() << showMenuAction(); }
    void doAction(const QString& action) override {
        if (action == showMenuAction())
            box()->showPopup();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    QComboBox* box() const { return static_cast<QComboBox*>(widget()); }

    // Now that the name is not the entry shown, a screen reader finds the value where other
    // toolkits put it: as the selected entry of the drop-down list. The combo box selects it
    // only when the list opens, so it is selected here whenever the list is looked at.
    void selectShownEntry() const {
        QComboBox* b = box();
        const QModelIndex shown = b->model()->index(b->currentIndex(), b->modelColumn(), b->rootModelIndex());
        b->view()->selectionModel()->select(shown, QItemSelectionModel::ClearAndSelect);
    }
};

QAccessibleInterface* accessibleFor(const QString&, QObject* object) {
    if (auto* form = qobject_cast<Form*>(object))
        return new QAccessibleWidget(
            form, form->kind() == Form::Kind::MainWindow ? QAccessible::Window : QAccessible::Dialog);
    // Qt names a combo box by its current entry on Linux, whatever name it was given.
    if (auto* box = qobject_cast<QComboBox*>(object)) return new NamedComboBox(box);
    return nullptr;
}

}  // namespace

void installAccessibility() {
    static const bool installed = (QAccessible::installFactory(accessibleFor), true);
    Q_UNUSED(installed);
}

}  // namespace cablecalc
