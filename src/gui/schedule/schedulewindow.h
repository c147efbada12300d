#pragma once
// A cable schedule's window: the table, the selected row's working in a pane beside it,
// the summary below. One window per file; it never ends the program by itself.

#include "core/checks/checkresults.h"
#include "core/mainfields.h"

#include <QMainWindow>
#include <QString>

#include <memory>

class QAction;
class QComboBox;
class QDockWidget;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QToolBar;
class QUndoStack;

namespace cablecalc {

class NetworkPane;
class ScheduleOpening;
class ScheduleModel;
class SchedulePasting;
class ScheduleProxy;
class ScheduleTitle;
struct SchedulePrint;
class ScheduleView;

class ScheduleWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit ScheduleWindow(QWidget* parent = nullptr);
    ~ScheduleWindow() override;

    // Reads the file at once; a failure shows the error box and opens nothing. True when read.
    bool openFile(const QString& path);
    // The same in the background, the window answering meanwhile, with a progress bar and a
    // Cancel button once it takes over half a second; the window closes itself when the file
    // cannot be read (after the error box) or the user cancels.
    void openFileInSteps(const QString& path);
    bool isLoading() const { return opening_ != nullptr; }

    // Writes the schedule to `path` and makes it the window's file; a failure shows the error
    // box and keeps everything as it was. True when written.
    bool saveTo(const QString& path);
    bool save();    // to its file, or asks for one
    bool saveAs();  // asks for a file
    // Asks "Save changes to FILE?" when there are unsaved changes; false when the user cancels
    // (or the save fails).
    bool maybeSave();
    // Closes, unsaved changes let go (asked about before).
    void closeWithoutAsking();

    // A row with the main window's fields, supply, laying and cable, at the end.
    void addCircuit(const MainFields& fields);
    // Loads the current row into the main window.
    void openRowInMainWindow();

    QString filePath() const { return path_; }
    QString displayName() const;  // the file's name, or "Untitled"

    ScheduleModel* model() const { return model_; }
    ScheduleProxy* proxy() const { return proxy_; }
    ScheduleView* view() const { return view_; }
    QUndoStack* undoStack() const { return undo_; }
    ScheduleTitle* title() const { return title_; }
    QPlainTextEdit* workingText() const { return working_; }
    QDockWidget* workingPane() const { return workingDock_; }
    // The network's tree beside the table: shown for a schedule with fed_from.
    QDockWidget* networkDock() const { return networkDock_; }
    NetworkPane* networkPane() const { return network_; }
    QLabel* summaryLabel() const { return summary_; }
    QLineEdit* filterEdit() const { return filter_; }
    QComboBox* statusFilter() const { return statusFilter_; }
    QLineEdit* findEdit() const { return find_; }

    // The columns hidden, by key (an input's file name, a result's title); kept per file when
    // chosen with View > Columns... The print follows.
    QStringList hiddenColumns() const { return hiddenColumns_; }
    void setHiddenColumns(const QStringList& hidden);

    QMenu *fileMenu, *editMenu, *viewMenu, *rowMenu, *recentMenu, *scheduleMenu;
    QAction *newAction, *openAction, *saveAction, *saveAsAction, *propertiesAction, *pageSetupAction, *exportPdfAction,
        *exportSpreadsheetAction, *printAction, *closeAction;
    QAction *undoAction, *redoAction, *cutAction, *copyAction, *pasteAction, *clearAction, *fillDownAction, *findAction,
        *findNextAction;
    QAction *workingAction, *networkAction, *fileOrderAction, *filterAction, *columnsAction;
    QAction *insertRowAction, *insertRowBelowAction, *duplicateRowsAction, *deleteRowsAction, *addCheckColumnsAction,
        *openInMainAction;
    QAction* quantitiesAction;
    QToolBar* toolBar;

signals:
    void activated(ScheduleWindow* window);
    // Open in Main Window: the row's fields after Go! on them, and its checks.
    void rowForMainWindow(const cablecalc::MainFields& fields, const cablecalc::Checks& checks);

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void createActions();
    void createMenus();
    void createToolBar();
    void createWorkingPane();
    void createNetworkPane();
    // Shown for a network, hidden otherwise, whenever the schedule is set anew.
    void showNetworkPaneIfNetwork();
    void createStatusBar();
    void updateTitle();
    void updateSummary();
    void updateWorking();
    // A network row's section of the working, as text; empty for a schedule without fed_from.
    QString networkWorking(int row) const;
    void updateRecentMenu();
    void applyFilter();
    void finishLoading();
    void showProgress(double share);  // 0 to 1
    void showPasting(SchedulePasting* pasting);
    void endPasting();
    void abandonLoading();
    void stopLoading();
    void warnOfLookalikes();
    void exportPdf();
    void exportSpreadsheet();
    QString besideTheFile(const QString& suffix) const;
    void print();
    // What a print or PDF shows: the columns as the table shows them, the rows, the title block.
    SchedulePrint printed() const;
    void setFile(const QString& path);
    // The title block beside the file just opened; one that cannot be read is said and kept.
    void readTitle(const QString& path);
    void editProperties();
    static QString keyOf(const QString& path);
    QString columnKey(int column) const;
    void showColumns();
    void chooseColumns();

    QUndoStack* undo_;
    ScheduleModel* model_;
    ScheduleTitle* title_;
    ScheduleProxy* proxy_;
    ScheduleView* view_;
    QDockWidget* workingDock_;
    QPlainTextEdit* working_;
    QDockWidget* networkDock_;
    NetworkPane* network_;
    QLabel* summary_;
    QLineEdit* filter_;
    QComboBox* statusFilter_;
    QLineEdit* find_;
    QProgressBar* progress_;
    QPushButton* cancel_;
    QString path_;
    QStringList hiddenColumns_;
    ScheduleOpening* opening_ = nullptr;
    QString loadingPath_;
    bool letGo_ = false;
};

}  // namespace cablecalc
