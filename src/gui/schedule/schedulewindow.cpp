/*
 * The window for one cable schedule: a table view over a sorting and filtering proxy of a model
 * that records its edits on an undo stack, with menus, a toolbar holding the filter and find
 * boxes, a Working pane and a Network pane beside it, and a status bar with a summary, a progress
 * bar and a Cancel button. A file opens either at once through openFile or in steps, where
 * openFileInSteps starts a ScheduleOpening worker whose finished signal leads to finishLoading,
 * which shows the whole schedule or closes the window. Saving writes the document and the title
 * block beside it, marks the undo stack clean, notes the file as recent and stores the hidden
 * columns under the file's absolute path. Most commands run inside guarded with a BoxOwner for
 * this window, and guarded's result is taken as whether the work completed. A background paste and
 * a stepwise open share the one progress bar and Cancel button; Cancel stops whichever is running.
 */
#include "gui/schedule/schedulewindow.h"

#include "core/error.h"
#include "core/schedule/scheduleworkbook.h"
#include "core/working/networksheet.h"
#include "core/working/working.h"
#include "gui/schedule/columnchooser.h"
#include "gui/schedule/networkpane.h"
#include "gui/schedule/openschedules.h"
#include "gui/schedule/pagesetup.h"
#include "gui/schedule/quantitiesdialog.h"
#include "gui/schedule/schedulefile.h"
#include "gui/schedule/schedulemodel.h"
#include "gui/schedule/schedulepaste.h"
#include "gui/schedule/scheduleprint.h"
#include "gui/schedule/scheduleproxy.h"
#include "gui/schedule/scheduletitle.h"
#include "gui/schedule/scheduleview.h"
#include "gui/schedule/titleblockdialog.h"
#include "gui/toolkit/guarded.h"
#include "gui/toolkit/messages.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QComboBox>
#include <QDockWidget>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUndoStack>

#include <algorithm>

namespace cablecalc {
namespace {

// An open taking longer than this shows its progress and a Cancel button.
constexpr int ProgressAfterMs = 500;

// Converts a path to the file system's 8-bit encoding with QFile::encodeName, so the core's
// std::string file functions get a name the system can open.
std::string localPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

}  // namespace

// The order matters: the undo stack exists before the model that takes it, and the view after both
// model and proxy; actions come before the menus and toolbar that list them, and the menus before
// the panes, which insert their toggle actions into the View menu.
ScheduleWindow::ScheduleWindow(QWidget* parent) : QMainWindow(parent) {
    // The window is deleted once it closes; the destructor then cancels any paste still reading
    // the model.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("scheduleWindow"));
    undo_ = new QUndoStack(this);
    model_ = new ScheduleModel(undo_, this);
    title_ = new ScheduleTitle(this);
    proxy_ = new ScheduleProxy(this);
    view_ = new ScheduleView(model_, proxy_, this);
    view_->setObjectName(QStringLiteral("scheduleTable"));
    view_->setAccessibleName(tr("Cable schedule"));
    setCentralWidget(view_);

    createActions();
    createMenus();
    createToolBar();
    createWorkingPane();
    createNetworkPane();
    createStatusBar();

    // The window's modified mark follows the undo stack's clean state, so undoing back to the
    // saved state clears it.
    connect(undo_, &QUndoStack::cleanChanged, this, [this] { updateTitle(); });
    connect(model_, &ScheduleModel::summaryChanged, this, [this] { updateSummary(); });
    // A reset means a new document: every column is fitted to its contents, the Working pane is
    // redone, and the Network pane is shown or hidden according to the new sizing.
    connect(model_, &ScheduleModel::modelReset, this, [this] {
        for (int c = 0; c < model_->columnCount(); ++c) view_->resizeColumnToContents(c);
        updateWorking();
        showNetworkPaneIfNetwork();
    });
    // The proxy's own reset gives the header its sections anew.
    connect(proxy_, &QAbstractItemModel::modelReset, this, [this] { showColumns(); });
    // Only a change to the current row alters what the Working pane shows, so other rows' changes
    // do not recompose it.
    connect(model_, &ScheduleModel::rowChanged, this, [this](int row) {
        if (row == view_->currentFileRow()) updateWorking();
    });
    connect(view_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { updateWorking(); });
    updateTitle();
    updateSummary();
    // Wide enough for the inputs and results of a row beside the sheet's lines, within the
    // screen (at a large scale the wish is wider than the screen).
    const QFontMetrics fm = fontMetrics();
    // The window asks for 190 average characters by 36 lines, cut to 90% of the free screen; with
    // 7-pixel characters and 16-pixel lines that is 1330 by 576 pixels unless the screen is
    // smaller.
    const QSize room = screen()->availableGeometry().size() * 9 / 10;
    resize(QSize(fm.averageCharWidth() * 190, fm.height() * 36).boundedTo(room));
    // The pane leaves most of a narrow window to the table.
    resizeDocks({workingDock_}, {std::min(fm.averageCharWidth() * 56, width() * 2 / 5)}, Qt::Horizontal);
}

// A paste being made ready reads the model: stopped before the model goes.
ScheduleWindow::~ScheduleWindow() { view_->cancelPaste(); }

// Each command is one entry of the table below: a pointer to the member that will hold the action,
// its untranslated text, its shortcut and what it runs, so a single loop makes all the actions.
void ScheduleWindow::createActions() {
    struct Spec {
        QAction* ScheduleWindow::*action;
        const char* text;
        QKeySequence shortcut;
        std::function<void()> run;
    };
    // Every command runs with a BoxOwner for this window in scope and inside guarded.
    const auto guardedRun = [this](const std::function<void()>& run) {
        // run is captured by value: the specs array is local and gone once createActions returns,
        // while the action's slot lives on.
        return [this, run] {
            const BoxOwner owner(this);
            guarded(run);
        };
    };
    const Spec specs[] = {
        {&ScheduleWindow::newAction, "&New Schedule", QKeySequence(Qt::CTRL | Qt::Key_N), [] { newScheduleWindow(); }},
        {&ScheduleWindow::openAction, "&Open Schedule...", QKeySequence::Open, [this] { chooseAndOpenSchedule(this); }},
        {&ScheduleWindow::saveAction, "&Save", QKeySequence::Save, [this] { save(); }},
        {&ScheduleWindow::saveAsAction, "Save &As...", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
         [this] { saveAs(); }},
        {&ScheduleWindow::propertiesAction, "Schedule P&roperties...", {}, [this] { editProperties(); }},
        {&ScheduleWindow::exportSpreadsheetAction, "Export as Sprea&dsheet...", {}, [this] { exportSpreadsheet(); }},
        {&ScheduleWindow::exportPdfAction, "&Export as PDF...", {}, [this] { exportPdf(); }},
        {&ScheduleWindow::pageSetupAction,
         "Page Set&up...",
         {},
         [this] {
             // Page setup starts from the saved paper and stores it only when askPaper reports
             // that the user accepted.
             PdfPaper paper = savedPaper();
             if (askPaper(this, paper)) savePaper(paper);
         }},
        {&ScheduleWindow::printAction, "&Print...", QKeySequence::Print, [this] { print(); }},
        {&ScheduleWindow::closeAction, "&Close", QKeySequence(Qt::CTRL | Qt::Key_W), [this] { close(); }},
        {&ScheduleWindow::cutAction, "Cu&t", QKeySequence::Cut, [this] { view_->cut(); }},
        {&ScheduleWindow::copyAction, "&Copy", QKeySequence::Copy, [this] { view_->copy(); }},
        {&ScheduleWindow::pasteAction, "&Paste", QKeySequence::Paste, [this] { view_->paste(); }},
        {&ScheduleWindow::clearAction, "C&lear", {}, [this] { view_->clearCells(); }},
        {&ScheduleWindow::fillDownAction, "Fill &Down", QKeySequence(Qt::CTRL | Qt::Key_D),
         [this] { view_->fillDown(); }},
        {&ScheduleWindow::findAction, "&Find...", QKeySequence::Find,
         [this] {
             // Find only moves focus to the toolbar's box and selects its text, so typing replaces
             // the last search; the search itself is Find Next.
             find_->setFocus();
             find_->selectAll();
         }},
        {&ScheduleWindow::findNextAction, "Find &Next", QKeySequence::FindNext,
         [this] {
             // Find Next searches onward from the current cell; when nothing matches, the status
             // bar says so for four seconds.
             if (!view_->findNext(find_->text()))
                 statusBar()->showMessage(tr("Not found: %1").arg(find_->text()), 4000);
         }},
        {&ScheduleWindow::filterAction, "&Filter Rows...", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F),
         [this] {
             filter_->setFocus();
             filter_->selectAll();
         }},
        {&ScheduleWindow::fileOrderAction, "File &Order", {}, [this] { view_->sortByColumn(-1, Qt::AscendingOrder); }},
        {&ScheduleWindow::columnsAction, "&Columns...", {}, [this] { chooseColumns(); }},
        {&ScheduleWindow::insertRowAction, "&Insert Row", QKeySequence(Qt::CTRL | Qt::Key_I),
         [this] { view_->insertRow(); }},
        {&ScheduleWindow::insertRowBelowAction, "Insert Row &Below", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I),
         [this] { view_->insertRow(true); }},
        {&ScheduleWindow::duplicateRowsAction, "D&uplicate Rows", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D),
         [this] { view_->duplicateRows(); }},
        {&ScheduleWindow::deleteRowsAction, "&Delete Rows", QKeySequence(Qt::CTRL | Qt::Key_Minus),
         [this] { view_->deleteRows(); }},
        {&ScheduleWindow::addCheckColumnsAction,
         "Add &Check Columns",
         {},
         [this] { model_->addCheckColumns(tr("Add Check Columns")); }},
        {&ScheduleWindow::openInMainAction, "&Open in Main Window", QKeySequence(Qt::CTRL | Qt::Key_Return),
         [this] { openRowInMainWindow(); }},
        {&ScheduleWindow::quantitiesAction,
         "&Quantities...",
         {},
         [this] { showQuantities(this, quantitiesOf(model_->document()), model_->document().format().decimalMark); }},
    };
    // Texts are translated when the action is made; this->*spec.action stores the action in the
    // member that the entry names, which the menus and toolbar read afterwards.
    for (const Spec& spec : specs) {
        auto* action = new QAction(tr(spec.text), this);
        action->setShortcut(spec.shortcut);
        connect(action, &QAction::triggered, this, guardedRun(spec.run));
        this->*spec.action = action;
    }
    // The cell commands act on the table: in a text box of the toolbar, the keys are the box's.
    for (QAction* a : {cutAction, copyAction, pasteAction, fillDownAction}) {
        // With this context and the actions added to the view, Ctrl+C, Ctrl+V, Ctrl+X and Ctrl+D
        // reach the table only while it or a child holds focus, so in the filter or find box those
        // keys edit the box's own text.
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        view_->addAction(a);
    }
    // The stack's own actions follow canUndo and canRedo and name the next command; showPasting
    // and endPasting override their enabled state around a paste.
    undoAction = undo_->createUndoAction(this, tr("&Undo"));
    undoAction->setShortcut(QKeySequence::Undo);
    redoAction = undo_->createRedoAction(this, tr("&Redo"));
    // Redo answers to both Ctrl+Shift+Z and Ctrl+Y.
    redoAction->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
}

// The Recent menu is filled again each time it is about to open, so it lists schedules noted by
// any window since.
void ScheduleWindow::createMenus() {
    fileMenu = menuBar()->addMenu(tr("&File"));
    fileMenu->addActions({newAction, openAction});
    recentMenu = fileMenu->addMenu(tr("&Recent Schedules"));
    connect(recentMenu, &QMenu::aboutToShow, this, [this] { updateRecentMenu(); });
    updateRecentMenu();
    fileMenu->addSeparator();
    fileMenu->addActions({saveAction, saveAsAction});
    fileMenu->addSeparator();
    fileMenu->addAction(propertiesAction);
    fileMenu->addSeparator();
    fileMenu->addActions({exportSpreadsheetAction, exportPdfAction, pageSetupAction, printAction});
    fileMenu->addSeparator();
    fileMenu->addAction(closeAction);

    editMenu = menuBar()->addMenu(tr("&Edit"));
    editMenu->addActions({undoAction, redoAction});
    editMenu->addSeparator();
    editMenu->addActions({cutAction, copyAction, pasteAction, clearAction, fillDownAction});
    editMenu->addSeparator();
    editMenu->addActions({findAction, findNextAction});

    viewMenu = menuBar()->addMenu(tr("&View"));
    viewMenu->addActions({filterAction, fileOrderAction, columnsAction});

    rowMenu = menuBar()->addMenu(tr("&Row"));
    rowMenu->addActions({insertRowAction, insertRowBelowAction, duplicateRowsAction, deleteRowsAction});
    rowMenu->addSeparator();
    rowMenu->addAction(addCheckColumnsAction);
    // Add Check Columns is enabled only while the model reports some check columns missing,
    // decided each time the Row menu opens.
    connect(rowMenu, &QMenu::aboutToShow, this,
            [this] { addCheckColumnsAction->setEnabled(!model_->missingCheckColumns().empty()); });
    rowMenu->addSeparator();
    rowMenu->addAction(openInMainAction);

    scheduleMenu = menuBar()->addMenu(tr("&Schedule"));
    scheduleMenu->addAction(quantitiesAction);

    // The object names are numbered in this list's order, so the Recent submenu is scheduleMenu4
    // even though it sits inside the File menu.
    int n = 0;
    for (QMenu* m : {fileMenu, editMenu, viewMenu, rowMenu, recentMenu, scheduleMenu})
        m->setObjectName(QStringLiteral("scheduleMenu%1").arg(n++));
}

void ScheduleWindow::createToolBar() {
    toolBar = addToolBar(tr("Schedule"));
    toolBar->setObjectName(QStringLiteral("scheduleToolBar"));
    toolBar->addActions({newAction, openAction, saveAction});
    toolBar->addSeparator();
    toolBar->addActions({undoAction, redoAction});
    toolBar->addSeparator();
    toolBar->addActions({insertRowAction, deleteRowsAction});
    toolBar->addSeparator();

    auto* filterLabel = new QLabel(tr("Fi&lter:"), toolBar);
    filter_ = new QLineEdit(toolBar);
    filter_->setObjectName(QStringLiteral("filterEdit"));
    filter_->setClearButtonEnabled(true);
    // The first tool button inside the line edit is its clear button, which gets an accessible
    // name of its own.
    if (auto* clear = filter_->findChild<QToolButton*>()) clear->setAccessibleName(tr("Clear filter"));
    filter_->setPlaceholderText(tr("text in any cell"));
    filter_->setMaximumWidth(200);
    filterLabel->setBuddy(filter_);
    statusFilter_ = new QComboBox(toolBar);
    statusFilter_->setObjectName(QStringLiteral("statusFilter"));
    // The items' order must match ScheduleProxy::StatusFilter, because applyFilter casts the combo
    // box's index to that enum.
    statusFilter_->addItems(
        {tr("All rows"), tr("Sized"), tr("Drop above the permitted"), tr("Rejected"), tr("Check failed")});
    statusFilter_->setAccessibleName(tr("Rows of status"));
    toolBar->addWidget(filterLabel);
    toolBar->addWidget(filter_);
    toolBar->addWidget(statusFilter_);
    toolBar->addSeparator();

    auto* findLabel = new QLabel(tr("F&ind:"), toolBar);
    find_ = new QLineEdit(toolBar);
    find_->setObjectName(QStringLiteral("findEdit"));
    find_->setMaximumWidth(200);
    findLabel->setBuddy(find_);
    toolBar->addWidget(findLabel);
    toolBar->addWidget(find_);
    // The toolbar's overflow button, shown when the tools do not fit, is found by its Qt object
    // name and given an accessible name.
    if (auto* more = toolBar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button")))
        more->setAccessibleName(tr("More tools"));
    // Pressing Enter in the find box runs Find Next, searching onward from the current cell.
    connect(find_, &QLineEdit::returnPressed, findNextAction, &QAction::trigger);
    // The filter is applied again on each keystroke and on each change of status, combining the
    // text and the status choice.
    connect(filter_, &QLineEdit::textChanged, this, [this] { applyFilter(); });
    connect(statusFilter_, &QComboBox::currentIndexChanged, this, [this] { applyFilter(); });
}

// The Working pane shows, read-only and in a fixed-width font, the sizing sheet of the current
// row.
void ScheduleWindow::createWorkingPane() {
    workingDock_ = new QDockWidget(tr("Working"), this);
    workingDock_->setObjectName(QStringLiteral("workingPane"));
    working_ = new QPlainTextEdit(workingDock_);
    working_->setObjectName(QStringLiteral("workingText"));
    working_->setReadOnly(true);
    working_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    working_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    working_->setAccessibleName(tr("Working of the selected row"));
    workingDock_->setWidget(working_);
    addDockWidget(Qt::RightDockWidgetArea, workingDock_);
    // The dock's toggle action shows and hides it from the View menu, placed ahead of Filter Rows;
    // viewMenu must already exist here.
    workingAction = workingDock_->toggleViewAction();
    workingAction->setText(tr("&Working"));
    workingAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_W));
    viewMenu->insertAction(filterAction, workingAction);
    // updateWorking does nothing while the pane is hidden, so it is brought up to date as soon as
    // the pane is shown.
    connect(workingDock_, &QDockWidget::visibilityChanged, this, [this](bool visible) {
        if (visible) updateWorking();
    });
}

// The Network pane starts hidden; showNetworkPaneIfNetwork shows it after a reset when the sizing
// is a network.
void ScheduleWindow::createNetworkPane() {
    networkDock_ = new QDockWidget(tr("Network"), this);
    networkDock_->setObjectName(QStringLiteral("networkPane"));
    network_ = new NetworkPane(model_, networkDock_);
    networkDock_->setWidget(network_);
    // Its title bar's buttons named apart from the Working pane's.
    if (auto* close = networkDock_->findChild<QAbstractButton*>(QStringLiteral("qt_dockwidget_closebutton")))
        close->setAccessibleName(tr("Close Network"));
    if (auto* floating = networkDock_->findChild<QAbstractButton*>(QStringLiteral("qt_dockwidget_floatbutton")))
        floating->setAccessibleName(tr("Float Network"));
    addDockWidget(Qt::LeftDockWidgetArea, networkDock_);
    networkDock_->hide();
    networkAction = networkDock_->toggleViewAction();
    networkAction->setText(tr("&Network"));
    // Inserted before Filter Rows after Working was, so the View menu reads Working, Network,
    // Filter Rows.
    viewMenu->insertAction(filterAction, networkAction);
    // A node chosen goes to its row; the table's current row shows its node.
    connect(network_, &NetworkPane::rowChosen, this,
            [this](int row) { view_->goToFileRow(row, std::max(0, view_->currentIndex().column())); });
    connect(view_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { network_->showRow(view_->currentFileRow()); });
    connect(model_, &ScheduleModel::networkChanged, this, [this] { network_->showRow(view_->currentFileRow()); });
}

// The pane is sized only when it goes from hidden to shown, so a width the user set is kept
// through later resets; with 8-pixel characters in a 1200-pixel window it gets min(576, 400) = 400
// pixels.
void ScheduleWindow::showNetworkPaneIfNetwork() {
    const bool network = model_->sizing().isNetwork();
    if (network && !networkDock_->isVisible()) {
        networkDock_->show();
        // Room for a name and the three figures, most of the window left to the table.
        resizeDocks({networkDock_}, {std::min(fontMetrics().averageCharWidth() * 72, width() / 3)}, Qt::Horizontal);
    }
    // This also hides the pane when the new schedule is not a network.
    networkDock_->setVisible(network);
    network_->showRow(view_->currentFileRow());
}

// The summary stretches across the status bar; the progress bar and Cancel button sit at its right
// and stay hidden until an open or a paste has run for ProgressAfterMs.
void ScheduleWindow::createStatusBar() {
    summary_ = new QLabel(statusBar());
    summary_->setObjectName(QStringLiteral("summaryLabel"));
    statusBar()->addWidget(summary_, 1);
    progress_ = new QProgressBar(statusBar());
    // A range of 0 to 1000 lets a share from 0 to 1 show in tenths of a percent.
    progress_->setRange(0, 1000);
    progress_->setAccessibleName(tr("Opening"));
    progress_->setMaximumWidth(240);
    cancel_ = new QPushButton(tr("Cancel"), statusBar());
    cancel_->setObjectName(QStringLiteral("cancelOpening"));
    statusBar()->addPermanentWidget(progress_);
    statusBar()->addPermanentWidget(cancel_);
    progress_->hide();
    cancel_->hide();
    connect(cancel_, &QPushButton::clicked, this, [this] {
        // One Cancel serves both jobs: a paste being made ready is cancelled if there is one,
        // otherwise the stepwise open is stopped.
        if (view_->isPasting())
            view_->cancelPaste();
        else
            stopLoading();
    });
    connect(view_, &ScheduleView::pasteStarted, this, &ScheduleWindow::showPasting);
    connect(view_, &ScheduleView::pasteFinished, this, &ScheduleWindow::endPasting);
}

// The share from 0 to 1 is scaled to the bar's range: 0.37 gives 370 of 1000.
void ScheduleWindow::showProgress(double share) { progress_->setValue(static_cast<int>(share * progress_->maximum())); }

// A paste made ready in the background: its progress and Cancel in the status bar once it
// takes a while, undo and redo held (the model refuses every other change) until it is in.
void ScheduleWindow::showPasting(SchedulePasting* pasting) {
    // Undo and redo are turned off while the paste is made ready, since the model refuses other
    // changes until it is in.
    undoAction->setEnabled(false);
    redoAction->setEnabled(false);
    statusBar()->showMessage(tr("Pasting..."));
    progress_->setAccessibleName(tr("Pasting"));
    progress_->setValue(0);
    connect(pasting, &SchedulePasting::progressed, progress_, [this](double share) { showProgress(share); });
    // The timer's context is the paste, so a paste that ends and is destroyed within
    // ProgressAfterMs never shows the bar.
    QTimer::singleShot(ProgressAfterMs, pasting, [this] {
        progress_->show();
        cancel_->show();
    });
}

// Puts back what showPasting changed: the bar's name returns to Opening, since it is shared with
// loading, and undo and redo take the stack's state again, which now includes the paste.
void ScheduleWindow::endPasting() {
    statusBar()->clearMessage();
    progress_->hide();
    cancel_->hide();
    progress_->setAccessibleName(tr("Opening"));
    undoAction->setEnabled(undo_->canUndo());
    redoAction->setEnabled(undo_->canRedo());
}

// An unsaved schedule is called Untitled; otherwise its file name without the folder.
QString ScheduleWindow::displayName() const { return path_.isEmpty() ? tr("Untitled") : QFileInfo(path_).fileName(); }

void ScheduleWindow::updateTitle() {
    // Qt shows the modified mark in place of [*] while windowModified is true.
    setWindowTitle(displayName() + QStringLiteral("[*] - ") + tr("Cable Schedule"));
    setWindowModified(!undo_->isClean());
}

void ScheduleWindow::updateSummary() {
    const auto s = model_->summary();
    // %n picks the plural form from the row count; the rejected and above-drop counts follow it.
    QString text = tr("%n row(s)", nullptr, s.rows) +
                   tr(", %1 rejected, %2 above the permitted drop").arg(s.rejected).arg(s.dropAbove);
    // The count of rows failing a check appears only when the schedule has check columns.
    if (model_->hasCheckColumns()) text += tr(", %1 failing a check").arg(s.checkFailed);
    summary_->setText(text);
}

// Nothing is composed while the pane is hidden; a row outside the model, such as -1 for no current
// cell, gets a prompt instead.
void ScheduleWindow::updateWorking() {
    if (!workingDock_->isVisible()) return;
    const int row = view_->currentFileRow();
    if (row < 0 || row >= model_->rowCount()) {
        working_->setPlainText(tr("Select a row to see its working."));
        return;
    }
    const auto working = model_->rowWorking(row);
    // No working means the row is a source, which is not sized, or a rejected one, whose reason is
    // the text of its Message result column; row + 1 gives the one-based numbers people see.
    if (!working) {
        const QString said =
            model_->isSource(row)
                ? tr("Row %1 is a source: it is not sized.").arg(row + 1)
                : tr("Row %1 is rejected: %2")
                      .arg(row + 1)
                      .arg(model_->displayText(row, model_->resultColumn(ScheduleModel::Result::Message)));
        const QString network = networkWorking(row);
        working_->setPlainText(network.isEmpty() ? said : said + QLatin1Char('\n') + network);
        return;
    }
    // The Project column may be absent (columnOf gives -1); the sheet then has an empty name.
    const int project = model_->columnOf(ScheduleColumn::Project);
    const std::string name = project >= 0 ? model_->cellText(row, project).toStdString() : std::string();
    working_->setPlainText(QString::fromStdString(composeSheet(*working, name)) + networkWorking(row));
}

// The network section of a row's working, or an empty string when the schedule is not a network or
// the row has no result yet.
QString ScheduleWindow::networkWorking(int row) const {
    const ScheduleNetwork* network = model_->sizing().network();
    const auto at = static_cast<std::size_t>(row);
    // Rows just inserted or removed wait for the network to be computed again.
    if (!network || network->results().size() != network->size() || at >= network->size()) return {};
    return QString::fromStdString(composeSection(networkSection(network->rows(), network->results(), at)));
}

// The menu is rebuilt from the recent list each time, numbered &1, &2 and so on for keyboard
// access, each entry showing its full path as a tooltip.
void ScheduleWindow::updateRecentMenu() {
    recentMenu->clear();
    const QStringList recent = recentSchedules();
    for (int i = 0; i < recent.size(); ++i) {
        QAction* action =
            recentMenu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(recent[i]).fileName()));
        action->setToolTip(recent[i]);
        const QString& path = recent[i];
        // The lambda keeps its own copy of the path, since the list it came from ends with this
        // method.
        connect(action, &QAction::triggered, this, [this, path] {
            const BoxOwner owner(this);
            guarded([&] { openScheduleWindow(path); });
        });
    }
    recentMenu->setEnabled(!recent.isEmpty());
}

void ScheduleWindow::applyFilter() {
    // The combo box's index is cast to the status filter enum, which relies on the items' order
    // set in createToolBar.
    proxy_->setFilter(filter_->text(), static_cast<ScheduleProxy::StatusFilter>(statusFilter_->currentIndex()));
}

// The saved or opened file becomes this window's: the stack is marked clean, the title updated,
// the file noted as recent.
void ScheduleWindow::setFile(const QString& path) {
    path_ = path;
    undo_->setClean();
    updateTitle();
    noteRecentSchedule(path);
}

// The steps run in order inside guarded: if reading throws, nothing after it runs and the window
// keeps its old document; the undo history is cleared because its commands belong to the previous
// document.
bool ScheduleWindow::openFile(const QString& path) {
    const BoxOwner owner(this);
    return guarded([&] {
        model_->setDocument(ScheduleDocument::readFile(localPath(path)));
        undo_->clear();
        setFile(path);
        // The columns hidden when this file was last shown are looked up by its absolute path.
        setHiddenColumns(savedHiddenColumns(keyOf(path)));
        warnOfLookalikes();
        readTitle(path);
    });
}

// A title block that cannot be read does not stop the schedule from opening: the user is told and
// the block is left as it is.
void ScheduleWindow::readTitle(const QString& path) {
    try {
        title_->readBeside(localPath(path));
    } catch (const std::exception& e) {
        showMessage(tr("The title block beside this schedule could not be read, and is kept as it is:\n%1")
                        .arg(QString::fromUtf8(e.what())));
    }
}

void ScheduleWindow::editProperties() {
    // While a paste holds the model the properties are not edited; the title change goes through
    // the undo stack, so it can be undone and marks the window modified.
    if (model_->refusedWhileHeld()) return;
    if (const auto block = editTitleBlock(this, title_->block())) title_->change(undo_, *block);
}

// A column named almost as one of ours is carried through unread: the user is told which,
// and what it resembles; nothing is guessed.
void ScheduleWindow::warnOfLookalikes() {
    // All lookalike columns are reported in one message, one line each; none means no message.
    QStringList lines;
    for (const auto& lookalike : model_->layout().lookalikes())
        lines << QString::fromStdString(lookalikeWarning(lookalike));
    if (!lines.isEmpty()) showMessage(lines.join(QLatin1Char('\n')));
}

// The worker is parented to this window; the table is disabled while it reads, and the summary
// shows the file being opened until finishLoading.
void ScheduleWindow::openFileInSteps(const QString& path) {
    opening_ = new ScheduleOpening(localPath(path), this);
    loadingPath_ = path;
    view_->setEnabled(false);
    progress_->setValue(0);
    summary_->setText(tr("Opening %1...").arg(QFileInfo(path).fileName()));
    connect(opening_, &ScheduleOpening::progressed, progress_, [this](double share) { showProgress(share); });
    connect(opening_, &ScheduleOpening::finished, this, [this] { finishLoading(); });
    // Shown only if it is still reading then: a small file opens without a flash of the bar.
    QTimer::singleShot(ProgressAfterMs, opening_, [this] {
        progress_->show();
        cancel_->show();
    });
}

// The worker is done: its schedule is shown whole, or the window goes (nothing is opened half).
void ScheduleWindow::finishLoading() {
    const BoxOwner owner(this);
    // Taking the worker out of opening_ first leaves abandonLoading nothing to delete, while the
    // unique_ptr keeps it alive to hand over its document and deletes it at the end of this
    // method.
    std::unique_ptr<ScheduleOpening> opening(std::exchange(opening_, nullptr));
    abandonLoading();
    bool opened = false;
    guarded([&] {
        std::optional<ScheduleDocument> document = opening->takeDocument();
        // No document was read, so nothing is shown and the window closes below.
        if (!document) return;
        model_->setDocument(std::move(*document), opening->takeSizing());
        opened = true;
    });
    // The stack is marked clean so that closing does not ask to save an empty schedule.
    if (!opened) {
        undo_->setClean();
        close();
        return;
    }
    // The same steps as openFile after its read, with the path kept when the open began.
    undo_->clear();
    setFile(loadingPath_);
    setHiddenColumns(savedHiddenColumns(keyOf(loadingPath_)));
    warnOfLookalikes();
    readTitle(loadingPath_);
}

// The worker is stopped and waited for; what it read is let go.
void ScheduleWindow::abandonLoading() {
    // Deleting a null pointer does nothing, so this may run when nothing is loading, as closeEvent
    // does for every close it accepts.
    delete std::exchange(opening_, nullptr);
    progress_->hide();
    cancel_->hide();
    view_->setEnabled(true);
}

// Cancel during an open closes the window, since a half-read schedule is never shown; the stack is
// marked clean so the close does not ask to save.
void ScheduleWindow::stopLoading() {
    if (!opening_) return;
    abandonLoading();
    undo_->setClean();
    close();
}

// The document and then the title block beside it are written; if either fails, the window's path
// and clean state are left as they were.
bool ScheduleWindow::saveTo(const QString& path) {
    const BoxOwner owner(this);
    const bool saved = guarded([&] {
        model_->document().writeFile(localPath(path));
        title_->writeBeside(localPath(path));
    });
    // On success the hidden columns are stored under the new path, so Save As carries them to the
    // new name.
    if (!saved) return false;
    setFile(path);
    saveHiddenColumns(keyOf(path), hiddenColumns_);  // a new name keeps the columns as shown
    return true;
}

// A schedule without a file goes through Save As.
bool ScheduleWindow::save() { return path_.isEmpty() ? saveAs() : saveTo(path_); }

bool ScheduleWindow::saveAs() {
    const QString path = askSchedulePath(this, SchedulePath::Save, path_);
    // An empty path means the dialog was cancelled: nothing is written and the result is false.
    return !path.isEmpty() && saveTo(path);
}

// True means the caller may go on: nothing unsaved, the changes saved, or the user chose to
// discard them; Cancel or a failed save gives false.
bool ScheduleWindow::maybeSave() {
    if (undo_->isClean()) return true;
    const BoxOwner owner(this);
    switch (askSaveChanges(tr("Save changes to %1?").arg(displayName()))) {
        case SaveChoice::Save: return save();
        case SaveChoice::Discard: return true;
        case SaveChoice::Cancel: break;
    }
    return false;
}

// letGo_ makes closeEvent accept without asking about unsaved changes.
void ScheduleWindow::closeWithoutAsking() {
    letGo_ = true;
    close();
}

void ScheduleWindow::closeEvent(QCloseEvent* event) {
    // A close is accepted when let go, while still loading, or after maybeSave agrees; each
    // accepted close stops any worker first, and a refused close leaves the window as it was.
    if (letGo_ || isLoading() || maybeSave()) {
        abandonLoading();
        event->accept();
    } else {
        event->ignore();
    }
}

void ScheduleWindow::changeEvent(QEvent* event) {
    // The window reports itself each time it becomes active, before the base class handles the
    // event.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) emit activated(this);
    QMainWindow::changeEvent(event);
}

// A circuit from the main window's fields is turned into cells laid out as this file's columns,
// with its decimal mark, and added as the last row.
void ScheduleWindow::addCircuit(const MainFields& f) {
    const ScheduleDocument& document = model_->document();
    std::vector<QString> cells;
    for (const std::string& cell :
         scheduleRowCells(f, document.layout(), document.columnCount(), document.format().decimalMark))
        cells.push_back(QString::fromStdString(cell));
    // The new row's file index is the count before it is added: with 12 rows it goes in at 12.
    const int at = model_->rowCount();
    // Added as one undoable step named Add Circuit, then made current so the user sees it.
    model_->addRows(at, {cells}, tr("Add Circuit"));
    view_->goToFileRow(at);
}

void ScheduleWindow::openRowInMainWindow() {
    const int row = view_->currentFileRow();
    // With no current cell (-1) nothing is sent.
    if (row < 0) return;
    Checks checks;
    const MainFields fields = model_->rowFields(row, &checks);
    emit rowForMainWindow(fields, checks);
}

// The file's own name with another suffix, in its folder; empty for a new schedule.
QString ScheduleWindow::besideTheFile(const QString& suffix) const {
    // completeBaseName drops only the last suffix: /a/b/cables.v2.csv with .pdf gives
    // /a/b/cables.v2.pdf.
    return path_.isEmpty()
               ? QString()
               : QFileInfo(path_).absolutePath() + QLatin1Char('/') + QFileInfo(path_).completeBaseName() + suffix;
}

void ScheduleWindow::exportPdf() {
    // The dialog starts from a PDF named after the file, or from nothing for an untitled schedule.
    const QString path = askSchedulePath(this, SchedulePath::Pdf, besideTheFile(QStringLiteral(".pdf")));
    if (!path.isEmpty()) writeSchedulePdf(path, printed(), savedPaper());
}

void ScheduleWindow::exportSpreadsheet() {
    const QString path = askSchedulePath(this, SchedulePath::Spreadsheet, besideTheFile(QStringLiteral(".xlsx")));
    if (path.isEmpty()) return;
    const BoxOwner owner(this);
    guarded([&] {
        // When the writer returns true, its note is shown in the status bar with a capital first
        // letter and a full stop.
        if (writeScheduleWorkbook(localPath(path), model_->document())) {
            QString note = QString::fromUtf8(ScheduleWorkbook::ReplacedBytesNote);
            note[0] = note[0].toUpper();
            statusBar()->showMessage(note + QLatin1Char('.'));
        }
    });
}

void ScheduleWindow::print() {
    // The printer starts with the saved paper's size and orientation in points, with zero margins,
    // before the print dialog lets the user change them.
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(displayName());
    const PdfPaper paper = savedPaper();
    printer.setPageLayout(QPageLayout(QPageSize(paper.size), paper.orientation, QMarginsF(), QPageLayout::Point));
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted) return;
    printSchedule(printer, printed());
}

// A file's columns are kept under its absolute path.
QString ScheduleWindow::keyOf(const QString& path) { return QFileInfo(path).absoluteFilePath(); }

// Input columns by the file's own name, results by their title.
QString ScheduleWindow::columnKey(int column) const {
    // Input columns are keyed by the file's own column name and result columns by their title;
    // these keys fill the hidden-column list.
    return model_->isResultColumn(column) ? model_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString()
                                          : model_->columnName(column);
}

void ScheduleWindow::setHiddenColumns(const QStringList& hidden) {
    hiddenColumns_ = hidden;
    showColumns();
}

void ScheduleWindow::showColumns() {
    // Each model column is hidden exactly when its key is in the list; this also runs after the
    // proxy resets, since the header's sections are made anew then.
    for (int c = 0; c < model_->columnCount(); ++c) view_->setColumnHidden(c, hiddenColumns_.contains(columnKey(c)));
}

void ScheduleWindow::chooseColumns() {
    // The dialog lists the columns in the header's visual order; titles, shown and columns are
    // parallel lists, and logicalIndex maps each visual place to its model column.
    const QHeaderView* header = view_->horizontalHeader();
    QStringList titles;
    std::vector<bool> shown;
    std::vector<int> columns;  // in the order shown
    for (int at = 0; at < header->count(); ++at) {
        const int column = header->logicalIndex(at);
        titles << model_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        shown.push_back(!header->isSectionHidden(column));
        columns.push_back(column);
    }
    const int count = model_->columnCount();
    chooseShownColumns(this, titles, shown,
                       [this, count, columns = std::move(columns)](const std::vector<bool>& chosen) {
                           if (model_->columnCount() != count)
                               return;  // the columns changed meanwhile: the choice is of others
                           QStringList hidden;
                           for (std::size_t at = 0; at < columns.size(); ++at)
                               if (!chosen[at]) hidden << columnKey(columns[at]);
                           setHiddenColumns(hidden);
                           // For an untitled schedule the choice is only kept in the window, and
                           // saveTo stores it once the schedule gets a file.
                           if (!path_.isEmpty()) saveHiddenColumns(keyOf(path_), hidden);
                       });
}

// Printing and PDF export get the columns as the header shows them: in visual order, hidden ones
// left out, together with the model, the proxy, the display name and the title block.
SchedulePrint ScheduleWindow::printed() const {
    std::vector<int> columns;
    const QHeaderView* header = view_->horizontalHeader();
    for (int at = 0; at < header->count(); ++at) {
        const int column = header->logicalIndex(at);
        if (!header->isSectionHidden(column)) columns.push_back(column);
    }
    return {*model_, *proxy_, std::move(columns), displayName(), title_->block()};
}

}  // namespace cablecalc
