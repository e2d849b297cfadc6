// A workstation for the fault tests: test-clerk HOST DATABASE USER NAME COUNT
//
// Types COUNT sales invoices into the real screen, marked NAME-1, NAME-2, ... in DOCUMENTNO, and tells on its standard
// output what a user would see: "saving MARK", then "saved MARK" and "booked MARK", or "refused MARK MESSAGES".

#include "core/session/connection.h"
#include "platform/ui/screen.h"
#include "tests/support/company/workstation.h"
#include "tests/support/invoices/invoice_driver.h"

#include <QApplication>
#include <QWidget>

namespace kavrel {
namespace {

class Clerk final : public Dialogs {
public:
    void sell(CardDriver& invoice, const QString& newMark, bool reversed) {
        mark = newMark;
        invoice.add().enter({{"ACTNO", reversed ? "120.002" : "120.001"}, {"DOCUMENTNO", mark}});
        // In both orders, as locks that were taken line by line would deadlock.
        for (const char* stock : reversed ? std::array{"KAGIT", "KALEM"} : std::array{"KALEM", "KAGIT"})
            enterLine(invoice, {stock, 1});

        seen.clear();
        saved = false;
        tell("saving");
        invoice.save();
        // The voucher follows the commit, and a failure there leaves the saved invoice on the screen.
        if (!saved && !invoice.editing() && invoice.form().get<DataSet>("qryMaster").Active())
            tell("saved");
        if (!saved) {
            tell("refused", seen.join(" / "));
            if (db().isOpen() && invoice.editing())
                invoice.cancel();
        } else if (!seen.isEmpty()) {
            tell("warned", seen.join(" / "));
        }
    }

private:
    void tell(const QString& event, const QString& text = {}) {
        saved |= event == "saved";
        std::cout << (event + u' ' + mark + u' ' + text).simplified().toStdString() << std::endl;
    }

    TModalResult message(const Message& message) override {
        seen += message.text;
        return std::ranges::count(message.buttons, mrYes) ? mrYes : message.buttons.at(0);
    }

    void runModal(Form& form) override {
        if (form.ClassName() == "TfrmMuhFisTmp") {
            tell("saved");
            Screen(form).click("BTNKaydet");
            if (form.settleModalResult() && form.ModalResult == mrOk)
                return tell("booked");
        }
        seen += form.ClassName();
        // Any other answer has the reconnection tried again, without end.
        form.ModalResult = form.ClassName() == "TfrmConnectionPending" ? mrAbort : mrCancel;
    }

    QString mark;
    QStringList seen;
    bool saved = false;
};

void work(const QStringList& arguments) {
    Clerk clerk;
    setUpApplication();
    setDialogs(&clerk);
    startWorkstation({.host = arguments.at(1), .database = arguments.at(2), .user = arguments.at(3)});
    CardDriver invoice = openDocuments(101);
    invoice.form().widget()->setUpdatesEnabled(false);
    for (int number = 1; number <= arguments.at(5).toInt(); ++number)
        clerk.sell(invoice, arguments.at(4) + u'-' + QString::number(number), number % 2 == 0);
}

} // namespace
} // namespace kavrel

int main(int argc, char** argv) {
    const QApplication application(argc, argv);
    if (argc != 6)
        return EXIT_FAILURE;
    kavrel::work(QApplication::arguments());
    std::_Exit(testing::UnitTest::GetInstance()->Failed());
}
