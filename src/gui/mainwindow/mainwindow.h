#pragma once
// The main window: every input and result of the program lives in its controls.

#include "core/checks/checkresults.h"
#include "core/mainfields.h"
#include "gui/toolkit/form.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;

namespace cablecalc {

class ChecksDialog;
class LastCalculation;
class LimitedEdit;
class ListBox;
class RadioGroup;
class WorkingWindow;

// The main window: the cable form, where one cable is sized.
class TCable : public Form {
    Q_OBJECT
public:
    TCable();
    ~TCable() override;

    // Every field of the window as texts and indexes.
    MainFields snapshot() const;
    // Sets the texts, the supply and laying indexes, the cable items and their selection.
    // Setting the supply here does not run SupplyClick: the fields bring their own list.
    void writeBack(const MainFields& fields);
    // The same with the marks of what the results' checks found: the marks follow the results shown.
    void showResults(const MainFields& fields, const Checks& checks);

    // The Calculate command. A rejected input ends in a message box; an error is thrown
    // on as cablecalc::Error, so that a command that called this ends too.
    void goClick(QObject* Sender);
    void SupplyClick(QObject* Sender);
    void New1Click(QObject* Sender);
    void Open1Click(QObject* Sender);
    void SaveAs1Click(QObject* Sender);
    void Print1Click(QObject* Sender);
    void PrinttoFile1Click(QObject* Sender);
    void Exit1Click(QObject* Sender);
    void About1Click(QObject* Sender);
    void Howitworks1Click(QObject* Sender);
    void ShowWorking1Click(QObject* Sender);
    void ExportSheet1Click(QObject* Sender);
    void NewSchedule1Click(QObject* Sender);
    void OpenSchedule1Click(QObject* Sender);
    void AddToSchedule1Click(QObject* Sender);
    void Checks1Click(QObject* Sender);
    void UserGuide1Click(QObject* Sender);

    QLabel* Label13;  // "Project:"
    LimitedEdit* projectname;
    QLabel* Label1;  // "Power(Kw):"
    LimitedEdit* power;
    QLabel* Label6;         // "Distance(m):"
    LimitedEdit* dist1;     // route length, m
    QLabel* Label9;         // "Voltage(V):"
    LimitedEdit* voltage1;  // system voltage, V
    QLabel* Label10;        // "Vol. Drop %:"
    LimitedEdit* DU1;       // permitted drop, %
    QLabel* Label3;         // "Cos(Phi):"
    LimitedEdit* pf1;       // power factor
    QLabel* Label4;         // "G.F.:"
    LimitedEdit* gf1;       // grouping factor
    QLabel* label5;         // "T.F.:"
    LimitedEdit* tf1;       // thermal factor
    RadioGroup* location;   // laying: In Ground, In Air
    RadioGroup* Supply;
    QLabel* Label12;    // "Cable:"
    ListBox* ListBox1;  // the cable types of the chosen supply
    QPushButton* go;    // Go!: the Calculate command

    QGroupBox* resaults;  // the results' group box, titled "Resaults:"
    QLabel* Label2;       // "Current(A):"
    QLineEdit* current;   // load current, A
    QLabel* Label11;      // "Vol. Drop %:" of the result
    QLineEdit* DU2;       // the recommendation's drop, %
    QLabel* Label7;       // "Cross Section Due to Current Capacity:"
    QLineEdit* tcross1;   // size by current capacity
    QLabel* Label8;       // "Voltage drop Calculation Recommended:"
    QLineEdit* vcross1;   // recommended size
    QLineEdit* tnum1;     // cables by current capacity
    QLineEdit* vnum1;     // cables recommended

    QMenuBar* MainMenu1;  // File, Calculation and Help menus with their commands
    QMenu* File1;
    QAction* New1;
    QAction* Open1;
    QAction* SaveAs1;
    QAction* Print1;
    QAction* PrinttoFile1;
    QAction* Exit1;
    QMenu* Calculation1;
    QAction* ShowWorking1;
    QAction* ExportSheet1;
    QMenu* Schedule1;
    QAction* NewSchedule1;
    QAction* OpenSchedule1;
    QAction* AddToSchedule1;
    QAction* Checks1;
    QMenu* Help1;
    QAction* About1;
    QAction* Howitworks1;
    QAction* UserGuide1;

    // The last successful Go!, and the window that shows its working: built when first
    // asked for, as it is the costliest window to build and most sessions never open it.
    LastCalculation* lastCalculation;
    WorkingWindow* workingWindow();
    // The checks' inputs, built when first asked for.
    ChecksDialog* checksDialog();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void createInputs();
    void createResults();
    void createMenu();
    void setTabOrder();
    void nameControls();
    void createWorkingWindow();
    // Marks the resulting drop and the recommended size when a check of the last Go! failed.
    void markChecks(const Checks& checks);
    void checksAccepted(QObject* Sender);

    std::unique_ptr<WorkingWindow> workingWindow_;  // a window of its own, not a child
    ChecksDialog* checksDialog_ = nullptr;
    CheckFields checkFields_;  // the window's check inputs, set in Calculation > Checks...
    // Each text of MainFields and the edit that shows it.
    std::vector<std::pair<std::string MainFields::*, QLineEdit*>> textFields_;
};

extern TCable* Cable;

}  // namespace cablecalc
