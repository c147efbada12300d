#include "gui/userguide/userguide.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace cablecalc {
namespace {

// The guide's page and its pictures, built into the program from docs/.
constexpr const char* GuideUrl = "qrc:/guide/user-guide.html";

QDialog* createGuide(QWidget* parent) {
    auto* window = new QDialog(parent);
    window->setObjectName(QStringLiteral("userGuide"));
    window->setWindowTitle(QStringLiteral("User Guide"));
    auto* browser = new QTextBrowser(window);
    browser->setObjectName(QStringLiteral("guideText"));
    browser->setAccessibleName(QStringLiteral("User Guide"));
    browser->setOpenExternalLinks(true);
    browser->setSource(QUrl(QString::fromLatin1(GuideUrl)));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, window);
    QObject::connect(buttons, &QDialogButtonBox::rejected, window, &QDialog::close);
    auto* layout = new QVBoxLayout(window);
    layout->addWidget(browser);
    layout->addWidget(buttons);
    window->resize(820, 680);
    return window;
}

}  // namespace

void showUserGuide(QWidget* parent) {
    static QPointer<QDialog> guide;
    if (!guide) guide = createGuide(parent);
    guide->show();
    guide->raise();
    guide->activateWindow();
}

}  // namespace cablecalc
