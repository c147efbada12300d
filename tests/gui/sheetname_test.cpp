// Export Sheet as PDF through the real file dialog: Save writes the file the dialog
// proposes, one file, whatever the project is called.

#include "guitest.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

using namespace cablecalc;

class SheetNameTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        startDir_ = QDir::currentPath();
        guitest::startProgram();
    }
    void cleanupTestCase() {
        guitest::endProgram();
        QDir::setCurrent(startDir_);
    }

    void saveWritesTheProposedFile_data() {
        QTest::addColumn<QString>("project");
        QTest::addColumn<QString>("written");
        QTest::newRow("quoted") << "Pump \"A\""
                                << "Pump _A_.pdf";
        QTest::newRow("an inch mark") << "Main 2\" duct"
                                      << "Main 2_ duct.pdf";
        QTest::newRow("300 characters") << QString(300, 'P') << QString(251, 'P') + ".pdf";
    }
    void saveWritesTheProposedFile() {
        QFETCH(QString, project);
        QFETCH(QString, written);
        QTemporaryDir folder;
        QVERIFY(QDir::setCurrent(folder.path()));
        guitest::typeWorkedExample();
        guitest::clickCable(Cable->ListBox1, 0);
        MainFields fields = Cable->snapshot();  // as an opened project file sets it, beyond what one types
        fields.projectname = project.toStdString();
        Cable->writeBack(fields);
        QTest::mouseClick(Cable->go, Qt::LeftButton);
        QCOMPARE(guitest::boxTexts(), QStringList());

        // Save pressed on the dialog as it comes up, with the name it proposes.
        QString proposed;
        QTimer saver;
        connect(&saver, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            proposed = dialog->selectedFiles().value(0);
            QMetaObject::invokeMethod(dialog, "accept");  // Save
        });
        saver.start(20);
        Cable->ExportSheet1->trigger();
        saver.stop();

        QCOMPARE(guitest::boxTexts(), QStringList());
        QCOMPARE(QFileInfo(proposed).fileName(), written);
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{written});
        QVERIFY(QFileInfo(folder.filePath(written)).size() > 0);
    }

private:
    QString startDir_;
};

QTEST_MAIN(SheetNameTest)
#include "sheetname_test.moc"
