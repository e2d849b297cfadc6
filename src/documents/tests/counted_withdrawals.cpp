#include "documents/tests/counted_withdrawals.h"

#include "documents/saving/kind_rules.h"

#include <QStringList>
#include <map>

namespace kavrel {
namespace {

bool counting = false;
std::map<Withdrawal, int> counts;

const KindRulesRegistration countsWithdrawals{{.kinds = {101}, .withdraw = [](const StoredDocument& stored) {
                                                   if (counting)
                                                       ++counts[stored.why];
                                               }}};

} // namespace

CountedWithdrawals::CountedWithdrawals() {
    counts.clear();
    counting = true;
}

CountedWithdrawals::~CountedWithdrawals() { counting = false; }

QString CountedWithdrawals::take() {
    static const std::map<Withdrawal, QString> names{
        {Withdrawal::Change, "change"}, {Withdrawal::Delete, "delete"}, {Withdrawal::Cancel, "cancel"}};
    QStringList ran;
    for (const auto& [why, times] : counts)
        ran << names.at(why) + ' ' + QString::number(times);
    counts.clear();
    return ran.join(", ");
}

} // namespace kavrel
