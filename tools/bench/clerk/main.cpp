// A workstation of the benchmark: kavrel-bench-clerk HOST PORT DATABASE USER COUNT LINES PAUSE
//
// Types COUNT sales invoices of LINES lines, stocks S1000 onwards, to the account 120.001, into the real screen, and
// tells on its standard output how long each save took, "saved MILLISECONDS", or "refused MESSAGES", and before that
// each hold of the lock of the books in the save, "held MILLISECONDS PROCESSOR-MILLISECONDS EXCHANGES". Between two
// invoices it waits up to PAUSE milliseconds, as a clerk types the next one.

#include "platform/data/database.h"
#include "tests/support/company/workstation.h"
#include "tests/support/invoices/invoice_driver.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QThread>
#include <QWidget>

namespace kavrel {
namespace {

class Clerk final : public Dialogs {
public:
    QStringList seen;

private:
    TModalResult message(const Message& message) override {
        seen += message.text;
        return std::ranges::count(message.buttons, mrYes) ? mrYes : message.buttons.at(0);
    }

    void runModal(Form& form) override {
        if (form.ClassName() == "TfrmMuhFisTmp") {
            Screen(form).click("BTNKaydet");
            if (form.settleModalResult())
                return;
        }
        seen += form.ClassName();
        form.ModalResult = mrCancel;
    }
};

void work(const QStringList& arguments) {
    Clerk clerk;
    setUpApplication();
    setDialogs(&clerk);
    startWorkstation({.host = arguments.at(1),
                      .port = arguments.at(2).toInt(),
                      .database = arguments.at(3),
                      .user = arguments.at(4)});
    const int count = arguments.at(5).toInt(), lines = arguments.at(6).toInt(), pause = arguments.at(7).toInt();
    QStringList holds;
    db().observeLockHolds([&](const sql::LockHold& hold) {
        if (hold.resource.endsWith("/BOOKS"))
            holds += QString("held %1 %2 %3")
                         .arg(hold.microseconds / 1000.0, 0, 'f', 2)
                         .arg(hold.threadMicroseconds / 1000.0, 0, 'f', 2)
                         .arg(hold.exchanges);
    });
    CardDriver invoice = openDocuments(101);
    invoice.form().widget()->setUpdatesEnabled(false);
    for (int number = 0; number < count; ++number) {
        QThread::msleep(QRandomGenerator::global()->bounded(pause + 1));
        invoice.add().enter({{"ACTNO", "120.001"}});
        for (int line = 0; line < lines; ++line)
            invoice.addLine({{"CARDNO", "S" + QString::number(1000 + line)}, {"QUANTITY", "1"}});
        settleEvents();
        clerk.seen.clear();
        holds.clear();
        QElapsedTimer clock;
        clock.start();
        invoice.save();
        const qint64 took = clock.elapsed();
        for (const QString& hold : holds)
            std::cout << hold.toStdString() << '\n';
        if (invoice.editing()) {
            std::cout << ("refused " + clerk.seen.join(" / ")).simplified().toStdString() << std::endl;
            invoice.cancel();
        } else {
            std::cout << "saved " << took << std::endl;
        }
    }
}

} // namespace
} // namespace kavrel

int main(int argc, char** argv) {
    const QApplication application(argc, argv);
    if (argc != 8)
        return EXIT_FAILURE;
    kavrel::work(QApplication::arguments());
    std::_Exit(EXIT_SUCCESS);
}
