#include "documents/tests/support/printed_records.h"

#include "forms/base/form_ports.h"

namespace kavrel {

struct PrintedRecords::Printer : RecordPrinter {
    QStringList filters;
    void chooseAndPrint(const PrintRequest& request) override { filters << request.Formula; }
    void printAtOnce(const PrintRequest& request, const QString&, bool) override { filters << request.Formula; }
};

PrintedRecords::PrintedRecords() {
    // The tests after this one find the program's own printing again.
    connection = recordPrinter.connectFor<Printer>();
    printer = dynamic_cast<Printer*>(recordPrinter.operator->());
}

PrintedRecords::~PrintedRecords() = default;

QStringList PrintedRecords::filters() const { return printer->filters; }

} // namespace kavrel
