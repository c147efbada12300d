/*
 * Builds the main window from tables of member pointers, so each table row places an edit and its
 * label and stores both into TCable's members. textFields_ pairs each text of MainFields with its
 * edit. snapshot reads the whole window into MainFields and writeBack puts one back, and the
 * commands pass the fields through these two. goClick snapshots the fields, calculates, writes the
 * outcome back and records a success in lastCalculation, which the working window (built on first
 * use) and the PDF export read. The checks' inputs are kept in checkFields_ and copied to and from
 * the Checks dialog, and failed checks colour the resulting drop and the recommended size.
 */
#include "gui/mainwindow/mainwindow.h"

#include "core/calculate.h"
#include "core/error.h"
#include "gui/about/about.h"
#include "gui/checks/checksdialog.h"
#include "gui/howitworks/howitworks.h"
#include "gui/printtofile/printtofile.h"
#include "gui/projectdialogs/opendialog.h"
#include "gui/projectdialogs/savedialog.h"
#include "gui/schedule/openschedules.h"
#include "gui/toolkit/button.h"
#include "gui/toolkit/fonts.h"
#include "gui/toolkit/guarded.h"
#include "gui/toolkit/limitededit.h"
#include "gui/toolkit/listbox.h"
#include "gui/toolkit/messages.h"
#include "gui/toolkit/radiogroup.h"
#include "gui/userguide/userguide.h"
#include "gui/working/exportsheet.h"
#include "gui/working/lastcalculation.h"
#include "gui/working/workingwindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QMenuBar>
#include <QPalette>
#include <QRadioButton>

namespace cablecalc {

// Stays nullptr until a TCable is created and assigned to it.
TCable* Cable = nullptr;

namespace {

QString qs(const std::string& text) { return QString::fromStdString(text); }

QStringList qsList(const std::vector<std::string>& texts) {
    QStringList list;
    for (const auto& t : texts) list.append(qs(t));
    return list;
}

// An input edit with its label beside it; the label fills the room up to the edit.
struct InputControl {
    // Member pointers let the one loop in createInputs fill a different pair of members for each
    // row.
    LimitedEdit* TCable::*edit;
    QLabel* TCable::*label;
    const char* caption;
    int labelLeft;
    QRect place;
    // Passed to the edit's setTypedLimit.
    int typedLimit;
    const char* hint;  // nullptr: none
};

// Each label spans from labelLeft to LabelGap pixels short of its edit: for Power, 96 - 2 - 24 =
// 70 pixels wide, ending at 94, just left of the edit at 96.
const InputControl Inputs[] = {
    {&TCable::projectname, &TCable::Label13, "Project:", 24, {96, 8, 345, 21}, 56, nullptr},
    {&TCable::power, &TCable::Label1, "Power(Kw):", 24, {96, 40, 57, 21}, 120, nullptr},
    {&TCable::dist1, &TCable::Label6, "Distance(m):", 24, {96, 64, 57, 21}, 8, nullptr},
    {&TCable::voltage1, &TCable::Label9, "Voltage(V):", 168, {240, 40, 41, 21}, 5, nullptr},
    {&TCable::DU1, &TCable::Label10, "Vol. Drop %:", 168, {240, 64, 41, 21}, 5, nullptr},
    {&TCable::pf1, &TCable::Label3, "Cos(Phi):", 24, {96, 104, 33, 21}, 4, nullptr},
    {&TCable::gf1, &TCable::Label4, "G.F.:", 25, {96, 128, 33, 21}, 4, "Grouping Factor"},
    {&TCable::tf1, &TCable::label5, "T.F.:", 24, {96, 152, 33, 21}, 4, "Thermal Factor"},
};

// A result edit in the group box with its label. The current and the drop are wider than
// designed so that a number of 15 significant digits shows whole.
struct ResultControl {
    QLineEdit* TCable::*edit;
    QLabel* TCable::*label;
    const char* caption;
    int labelLeft;
    int labelRight;
    QRect place;
};

// Here the label's right edge is given outright: Current's label spans 16 to 86, 70 pixels, with
// its edit at 88; the size labels end at 278, well left of their edits at 312.
const ResultControl Results[] = {
    {&TCable::current, &TCable::Label2, "Current(A):", 16, 86, {88, 16, 110, 21}},
    {&TCable::DU2, &TCable::Label11, "Vol. Drop %:", 204, 282, {284, 16, 117, 21}},
    {&TCable::tcross1, &TCable::Label7, "Cross Section Due to Current Capacity:", 16, 278, {312, 48, 89, 21}},
    {&TCable::vcross1, &TCable::Label8, "Voltage drop Calculation Recommended:", 16, 278, {312, 80, 89, 21}},
};

constexpr int LabelGap = 2;

// White on a deep red: reads the same on a light and a dark theme.
void markEdit(QLineEdit* edit, const QStringList& lines) {
    // The edit's own palette is copied, so only Base and Text change.
    QPalette palette = edit->palette();
    // All three colour groups are set, so the mark stays when the window is inactive or the edit
    // is disabled.
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Base, QColor(0xb0, 0x1c, 0x1c));
        palette.setColor(group, QPalette::Text, Qt::white);
    }
    edit->setPalette(palette);
    // The failure lines become both the tooltip and the accessible description, so a screen reader
    // reaches them as well.
    const QString text = lines.join('\n');
    edit->setToolTip(text);
    edit->setAccessibleDescription(text);
}

void unmarkEdit(QLineEdit* edit) {
    // An empty palette sets no role, so the edit falls back to the colours it inherits, and the
    // tooltip and description are cleared with it.
    edit->setPalette(QPalette());
    edit->setToolTip(QString());
    edit->setAccessibleDescription(QString());
}

}  // namespace

TCable::TCable()
    : Form(QStringLiteral("Cross Section Calculating"), QPoint(199, 123), QSize(458, 313), Buttons::MinimizeAndClose,
           Kind::MainWindow) {
    setFont(formFont(BaseFamily, 8));
    // Every control must exist before setTabOrder, nameControls and textFields_ refer to it, so
    // these steps run in this order.
    createInputs();
    createResults();
    createMenu();
    setTabOrder();
    nameControls();
    // snapshot, writeBack and the working window's change signals all go through these pairs, so a
    // text added to MainFields is read and shown only once it has an entry here.
    textFields_ = {{&MainFields::projectname, projectname},
                   {&MainFields::power, power},
                   {&MainFields::dist1, dist1},
                   {&MainFields::voltage1, voltage1},
                   {&MainFields::DU1, DU1},
                   {&MainFields::pf1, pf1},
                   {&MainFields::gf1, gf1},
                   {&MainFields::tf1, tf1},
                   {&MainFields::current, current},
                   {&MainFields::DU2, DU2},
                   {&MainFields::tcross1, tcross1},
                   {&MainFields::tnum1, tnum1},
                   {&MainFields::vcross1, vcross1},
                   {&MainFields::vnum1, vnum1}};
    lastCalculation = new LastCalculation(this);
    fitToTexts();
    setMainWindowForBoxes(this);
}

void TCable::createInputs() {
    const QFont bold = formFont(BaseFamily, 8, FontStyle::Bold);
    for (const InputControl& in : Inputs) {
        auto* edit = place(new LimitedEdit(client()), in.place.x(), in.place.y(), in.place.width(), in.place.height());
        edit->setTypedLimit(in.typedLimit);
        if (in.hint) edit->setToolTip(QString::fromLatin1(in.hint));
        // The label's width is taken from its row, so it ends LabelGap pixels before its edit.
        auto* label = place(new QLabel(QString::fromLatin1(in.caption), client()), in.labelLeft, in.place.y(),
                            in.place.x() - LabelGap - in.labelLeft, in.place.height());
        label->setFont(bold);
        label->setBuddy(edit);
        this->*in.edit = edit;
        this->*in.label = label;
    }

    // Laying starts at item 1 and supply at item 0.
    location = place(new RadioGroup(QStringLiteral("Located:"), qsList(locationItems()), client()), 168, 96, 113, 49);
    location->setFont(bold);
    location->setItemIndex(1);
    Supply = place(new RadioGroup(QStringLiteral("Supply:"), qsList(supplyItems()), client()), 304, 32, 137, 73);
    Supply->setFont(bold);
    Supply->setItemIndex(0);
    // SupplyClick is bound after the supply's first selection is set, so that selection does not
    // run it; the list is filled from initialCableItems instead.
    bindHandler(Supply, &RadioGroup::changed, this, &TCable::SupplyClick);

    Label12 = place(new QLabel(QStringLiteral("Cable:"), client()), 304, 112, 137, 16);
    Label12->setFont(bold);
    ListBox1 = place(new ListBox(client()), 304, 128, 137, 49);
    ListBox1->setItems(qsList(initialCableItems()));
    Label12->setBuddy(ListBox1);
    ListBox1->setAccessibleName(Label12->text());  // a list does not take its name from the buddy label

    go = place(makeButton(QStringLiteral("Go!"), client()), 184, 160, 81, 25);
    go->setFont(bold);
    bindHandler(go, &QPushButton::clicked, this, &TCable::goClick);
}

void TCable::createResults() {
    resaults = place(new QGroupBox(QStringLiteral("Resaults:"), client()), 24, 192, 417, 113);
    // The group box's bold font passes to the labels and edits created inside it, as Qt children
    // inherit their parent's font unless they set their own.
    resaults->setFont(formFont(BaseFamily, 8, FontStyle::Bold));
    for (const ResultControl& r : Results) {
        auto* edit = place(new QLineEdit(resaults), r.place.x(), r.place.y(), r.place.width(), r.place.height());
        edit->setReadOnly(true);
        // For the capacity size, the label spans 16 to 278, 262 pixels wide, so its long caption
        // fits before the edit at 312.
        auto* label = place(new QLabel(QString::fromLatin1(r.caption), resaults), r.labelLeft, r.place.y(),
                            r.labelRight - r.labelLeft, r.place.height());
        label->setBuddy(edit);
        this->*r.edit = edit;
        this->*r.label = label;
    }
    // The cable counts lie over the group box, left of their size names.
    tnum1 = place(new QLineEdit(client()), 304, 240, 30, 21);
    vnum1 = place(new QLineEdit(client()), 304, 272, 30, 21);
    // Like the result edits, the cable counts show results only and cannot be typed into.
    for (auto* edit : {tnum1, vnum1}) edit->setReadOnly(true);
    // The resulting drop's label reads as the permitted drop's does.
    DU2->setAccessibleName(QStringLiteral("Resulting Vol. Drop %"));
    tnum1->setAccessibleName(QStringLiteral("Cables due to current capacity"));
    vnum1->setAccessibleName(QStringLiteral("Cables recommended by voltage drop"));
}

// Menu titles and items carry mnemonics (Alt+F opens File) and the usual shortcuts; the
// texts are the program's own, and accessibility tools read them without the "&".
void TCable::createMenu() {
    // The bar is built here and handed to the form before any menu is added to it.
    MainMenu1 = new QMenuBar(this);
    setMenuBar(MainMenu1);
    struct Item {
        QAction* TCable::*action;
        const char* caption;
        QKeySequence shortcut;
        void (TCable::*handler)(QObject*);
    };
    // Each item's action is stored into its member through the member pointer and bound to its
    // handler; the menu is returned for File1, Calculation1 and the others.
    const auto addMenu = [this](const QString& caption, std::initializer_list<Item> items) {
        QMenu* menu = MainMenu1->addMenu(caption);
        for (const Item& item : items) {
            QAction* action = menu->addAction(QString::fromLatin1(item.caption));
            action->setShortcut(item.shortcut);
            this->*item.action = action;
            bindHandler(action, &QAction::triggered, this, item.handler);
        }
        return menu;
    };
    const auto ctrl = [](Qt::Key key) { return QKeySequence(Qt::CTRL | key); };
    // Print to File has an empty key sequence, so it has no shortcut.
    File1 = addMenu(QStringLiteral("&File"), {{&TCable::New1, "&New", ctrl(Qt::Key_N), &TCable::New1Click},
                                              {&TCable::Open1, "&Open", ctrl(Qt::Key_O), &TCable::Open1Click},
                                              {&TCable::SaveAs1, "&Save As", ctrl(Qt::Key_S), &TCable::SaveAs1Click},
                                              {&TCable::Print1, "&Print", ctrl(Qt::Key_P), &TCable::Print1Click},
                                              {&TCable::PrinttoFile1, "Print &to File", {}, &TCable::PrinttoFile1Click},
                                              {&TCable::Exit1, "E&xit", ctrl(Qt::Key_Q), &TCable::Exit1Click}});
    Calculation1 = addMenu(QStringLiteral("&Calculation"),
                           {{&TCable::ShowWorking1, "Show &Working", {}, &TCable::ShowWorking1Click},
                            {&TCable::ExportSheet1, "&Export Sheet as PDF...", {}, &TCable::ExportSheet1Click},
                            {&TCable::Checks1, "&Checks...", {}, &TCable::Checks1Click}});
    // The Schedule commands use Ctrl+Shift, so they do not take Ctrl+N and Ctrl+O from New and
    // Open.
    const auto ctrlShift = [](Qt::Key key) { return QKeySequence(Qt::CTRL | Qt::SHIFT | key); };
    Schedule1 =
        addMenu(QStringLiteral("&Schedule"),
                {{&TCable::NewSchedule1, "&New Schedule", ctrlShift(Qt::Key_N), &TCable::NewSchedule1Click},
                 {&TCable::OpenSchedule1, "&Open Schedule...", ctrlShift(Qt::Key_O), &TCable::OpenSchedule1Click},
                 {&TCable::AddToSchedule1, "&Add Circuit to Schedule", {}, &TCable::AddToSchedule1Click}});
    Help1 = addMenu(QStringLiteral("&Help"),
                    {{&TCable::About1, "&About", {}, &TCable::About1Click},
                     {&TCable::Howitworks1, "&How it works", QKeySequence(Qt::Key_F1), &TCable::Howitworks1Click},
                     {&TCable::UserGuide1, "&User Guide", {}, &TCable::UserGuide1Click}});
}

// Object names are the control names, for tests and accessibility tools.
void TCable::nameControls() {
// #member turns the argument into text, so each control's object name is its member's name, such
// as "projectname".
#define NAMED(member) std::pair<QObject*, const char*>(member, #member)
    for (const auto& [control, name] :
         {NAMED(Label13),      NAMED(projectname),   NAMED(Label1),         NAMED(power),        NAMED(Label6),
          NAMED(dist1),        NAMED(Label9),        NAMED(voltage1),       NAMED(Label10),      NAMED(DU1),
          NAMED(Label3),       NAMED(pf1),           NAMED(Label4),         NAMED(gf1),          NAMED(label5),
          NAMED(tf1),          NAMED(location),      NAMED(Supply),         NAMED(Label12),      NAMED(ListBox1),
          NAMED(go),           NAMED(resaults),      NAMED(Label2),         NAMED(current),      NAMED(Label11),
          NAMED(DU2),          NAMED(Label7),        NAMED(tcross1),        NAMED(Label8),       NAMED(vcross1),
          NAMED(tnum1),        NAMED(vnum1),         NAMED(MainMenu1),      NAMED(File1),        NAMED(New1),
          NAMED(Open1),        NAMED(SaveAs1),       NAMED(Print1),         NAMED(PrinttoFile1), NAMED(Exit1),
          NAMED(Calculation1), NAMED(ShowWorking1),  NAMED(ExportSheet1),   NAMED(Checks1),      NAMED(Schedule1),
          NAMED(NewSchedule1), NAMED(OpenSchedule1), NAMED(AddToSchedule1), NAMED(Help1),        NAMED(About1),
          NAMED(Howitworks1),  NAMED(UserGuide1)})
        control->setObjectName(QString::fromLatin1(name));
#undef NAMED
}

// Defined here, where WorkingWindow is a complete type, since the std::unique_ptr member's
// destructor needs the full type.
TCable::~TCable() = default;

WorkingWindow* TCable::workingWindow() {
    // The window is built on the first call only; later calls return the same one.
    if (!workingWindow_) createWorkingWindow();
    return workingWindow_.get();
}

// The working window follows every change of the fields, to say when they left its working.
void TCable::createWorkingWindow() {
    // The window is given a function instead of a copy of the fields, so it reads the window's
    // current fields whenever it needs them.
    auto* window = new WorkingWindow(
        *lastCalculation, [this] { return snapshot(); }, this);
    window->setObjectName(QStringLiteral("workingWindow"));
    // With the window as the connections' context, Qt drops these connections when the window is
    // destroyed.
    const auto recheck = [window] { window->fieldsMayHaveChanged(); };
    for (const auto& field : textFields_) connect(field.second, &QLineEdit::textChanged, window, recheck);
    for (RadioGroup* group : {location, Supply}) connect(group, &RadioGroup::changed, window, recheck);
    connect(ListBox1, &QListWidget::itemSelectionChanged, window, recheck);
    // Rows being added or removed count as a change too, since snapshot copies every list item
    // into cables.
    connect(ListBox1->model(), &QAbstractItemModel::rowsInserted, window, recheck);
    connect(ListBox1->model(), &QAbstractItemModel::rowsRemoved, window, recheck);
    // Export from the working window runs the same handler as Calculation > Export Sheet as
    // PDF....
    bindHandler(window, &WorkingWindow::exportRequested, this, &TCable::ExportSheet1Click);
    workingWindow_.reset(window);
}

void TCable::setTabOrder() {
    // Tab visits the inputs first, then each radio button of both groups, then the list, Go! and
    // the results.
    QList<QWidget*> order{projectname, power, dist1, voltage1, DU1, pf1, gf1, tf1};
    for (auto* group : {location, Supply})
        for (int i = 0; i < group->count(); ++i) order.append(group->item(i));
    order << ListBox1 << go << tcross1 << vcross1 << current << DU2 << vnum1 << tnum1;
    // Each consecutive pair is chained, so N widgets make N - 1 links.
    for (qsizetype i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

MainFields TCable::snapshot() const {
    MainFields f;
    for (const auto& [text, edit] : textFields_) f.*text = edit->text().toStdString();
    f.Supply = Supply->itemIndex();
    f.location = location->itemIndex();
    f.cables.clear();
    // Every item is copied, so the list's contents travel with the fields along with its
    // selection.
    for (const QString& item : ListBox1->items()) f.cables.push_back(item.toStdString());
    f.ListBox1 = ListBox1->itemIndex();
    // The check inputs come from checkFields_, not from the dialog, which may hold edits not yet
    // accepted.
    f.checks = checkFields_;
    return f;
}

void TCable::writeBack(const MainFields& f) {
    for (const auto& [text, edit] : textFields_) {
        const QString value = qs(f.*text);
        if (edit->text() == value) continue;  // keeps the cursor of unchanged fields
        edit->setText(value);
        edit->setCursorPosition(0);  // a long text shows its start
    }
    {
        // The blocker lives only in this block, so location below still emits its changed signal.
        const QSignalBlocker quiet(Supply);
        Supply->setItemIndex(f.Supply);
    }
    location->setItemIndex(f.location);
    const QStringList items = qsList(f.cables);
    // An equal list is left alone, so its rows are not removed and inserted again for nothing.
    if (ListBox1->items() != items) ListBox1->setItems(items);
    ListBox1->setItemIndex(f.ListBox1);
    // The check inputs have no control whose signal would reach the working window, so it is told
    // here, and only once it exists.
    if (checkFields_ != f.checks) {
        checkFields_ = f.checks;
        if (workingWindow_) workingWindow_->fieldsMayHaveChanged();
    }
}

void TCable::showResults(const MainFields& fields, const Checks& checks) {
    // The fields are written first, and the marks then follow the results just shown.
    writeBack(fields);
    markChecks(checks);
}

void TCable::goClick(QObject*) {
    MainFields fields = snapshot();
    CalcOutcome outcome;
    Working working;
    // calculate fills both outcome and working from the snapshot.
    calculate(fields, outcome, &working);
    applyOutcome(fields, outcome);
    // The fields are written back whatever the outcome, so a message or an error still leaves what
    // the outcome set shown.
    writeBack(fields);
    // Only a success updates the marks and the last calculation; any other outcome leaves both as
    // they were.
    if (outcome.kind == OutcomeKind::Success) {
        markChecks(working.checks);
        lastCalculation->record(std::move(working), fields);
    }
    if (outcome.kind == OutcomeKind::Message) showMessage(qs(outcome.text));
    // Thrown after the write-back, so the error leaves the calculation and any command that called
    // it, such as Save As.
    if (outcome.kind == OutcomeKind::Error) throw Error(outcome.text);
}

void TCable::markChecks(const Checks& checks) {
    QStringList sizeLines, dropLines;
    // Failures of the drop check go to the drop edit; every other failure goes to the recommended
    // size.
    for (const CheckNote& failure : checks.failureSummary())
        (failure.check == CheckId::Drop ? dropLines : sizeLines) << qs(failure.text);
    // An edit without failure lines is unmarked, which clears a mark left by an earlier Go!.
    for (const auto& [edit, lines] : {std::pair{DU2, dropLines}, std::pair{vcross1, sizeLines}}) {
        if (lines.isEmpty())
            unmarkEdit(edit);
        else
            markEdit(edit, lines);
    }
}

ChecksDialog* TCable::checksDialog() {
    if (!checksDialog_) {
        // The dialog is built once, as a child of the window, and its accepted signal is bound
        // once.
        checksDialog_ = new ChecksDialog(this);
        checksDialog_->setObjectName(QStringLiteral("checksDialog"));
        bindHandler(checksDialog_, &QDialog::accepted, this, &TCable::checksAccepted);
    }
    return checksDialog_;
}

void TCable::checksAccepted(QObject*) {
    MainFields fields = snapshot();
    // The accepted inputs replace only the checks, so writeBack updates checkFields_ and tells the
    // working window.
    fields.checks = checksDialog_->fields();
    writeBack(fields);
}

void TCable::Checks1Click(QObject*) {
    // The dialog is loaded from checkFields_ each time it opens, so inputs left on Cancel do not
    // carry over.
    checksDialog()->setFields(checkFields_);
    // open() shows the dialog window-modal and returns at once; the inputs come back through
    // checksAccepted.
    checksDialog()->open();
}

void TCable::UserGuide1Click(QObject*) { showUserGuide(this); }

void TCable::SupplyClick(QObject*) {
    // No supply selected: the list stays as it is.
    if (const auto* items = cableItemsForSupply(Supply->itemIndex())) ListBox1->setItems(qsList(*items));
}

void TCable::New1Click(QObject*) {
    MainFields fields = snapshot();
    // New clears the edits and the check inputs; an empty Checks unmarks both result edits.
    clearEdits(fields);
    fields.checks = {};
    showResults(fields, Checks{});  // no results, no marks
}

void TCable::SaveAs1Click(QObject* Sender) {
    // Save As calculates first; an Error thrown by goClick ends the command before the save form
    // shows.
    goClick(Sender);
    save->showForm();
}

void TCable::Open1Click(QObject*) { Open->showForm(); }

void TCable::PrinttoFile1Click(QObject*) { prntff->showForm(); }

void TCable::About1Click(QObject*) { Aboutt->showForm(); }

void TCable::Howitworks1Click(QObject*) { work->showForm(); }

void TCable::ShowWorking1Click(QObject*) { workingWindow()->showWindow(); }

void TCable::ExportSheet1Click(QObject*) { exportSheet(this, *lastCalculation, snapshot()); }

void TCable::NewSchedule1Click(QObject*) { newScheduleWindow(); }

void TCable::OpenSchedule1Click(QObject*) { chooseAndOpenSchedule(this); }

void TCable::AddToSchedule1Click(QObject*) { addCircuitToSchedule(snapshot()); }

// The program ends only once every schedule with unsaved changes was saved or let go.
void TCable::Exit1Click(QObject*) {
    // When a schedule is kept open, closeScheduleWindows returns false and the program goes on.
    if (closeScheduleWindows()) QCoreApplication::exit(0);
}

void TCable::closeEvent(QCloseEvent* event) {
    // The close box keeps the same rule as Exit: a kept schedule leaves the main window open.
    if (!closeScheduleWindows()) {
        event->ignore();
        return;
    }
    event->accept();
    // The event loop is ended here with code 0 once the close is accepted.
    QCoreApplication::exit(0);
}

}  // namespace cablecalc
