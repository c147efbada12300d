#include "gui/toolkit/messages.h"

#include "core/calculate.h"
#include "gui/toolkit/apptitle.h"

#include <QApplication>
#include <QMessageBox>

namespace cablecalc {
namespace {

struct BoxService {
    bool record = false;
    QList<ShownBox> recorded;
};

BoxService& service() {
    static BoxService s;
    return s;
}

void show(ShownBox::Kind kind, const QString& text) {
    const QString caption = applicationTitle();
    if (service().record) {
        service().recorded.append({kind, caption, text});
        return;
    }
    const auto icon = kind == ShownBox::Kind::Error ? QMessageBox::Critical : QMessageBox::NoIcon;
    QMessageBox box(icon, caption, text, QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

}  // namespace

void showMessage(const QString& text) { show(ShownBox::Kind::Message, text); }

void showError(const QString& text) {
    show(ShownBox::Kind::Error, QString::fromStdString(errorBoxText(text.toStdString())));
}

void setRecordBoxes(bool on) { service().record = on; }

const QList<ShownBox>& recordedBoxes() { return service().recorded; }

QList<ShownBox> takeRecordedBoxes() { return std::exchange(service().recorded, {}); }

}  // namespace cablecalc
