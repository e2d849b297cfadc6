#include "posting/vouchers/voucher.h"

#include "core/documents/document_kinds.h"
#include "core/numbers/rounding.h"
#include "platform/data/dataset.h"

#include <span>
#include <variant>

namespace kavrel {
namespace {

/// The names are texts made once, since a voucher's rows give their values several times.
template <class T>
struct NamedMember {
    QString name;
    std::variant<int T::*, double T::*, QString T::*, QDateTime T::*> member;
};

using H = VoucherHeader;
const NamedMember<H> headerColumns[] = {
    {"RECEIPTID", &H::RECEIPTID},   {"RECEIPTNO", &H::RECEIPTNO},     {"TRANSDATE", &H::TRANSDATE},
    {"TRANSTYPE", &H::TRANSTYPE},   {"DESCRIPTION", &H::DESCRIPTION}, {"GROUPCODE", &H::GROUPCODE},
    {"SPECCODE1", &H::SPECCODE1},   {"SPECCODE2", &H::SPECCODE2},     {"DOCUMENTNO", &H::DOCUMENTNO},
    {"EMPLOYEEID", &H::EMPLOYEEID}, {"PROJECTID", &H::PROJECTID},     {"CASHID", &H::CASHID},
    {"STATUS", &H::STATUS},
};

using R = VoucherRow;
// clang-format off
const NamedMember<R> rowColumns[] = {
    {"ITEMNO", &R::ITEMNO}, {"ACCID", &R::ACCID}, {"DESCRIPTION", &R::DESCRIPTION}, {"GROUPCODE", &R::GROUPCODE},
    {"SPECCODE1", &R::SPECCODE1}, {"SPECCODE2", &R::SPECCODE2}, {"ACCCODE1", &R::ACCCODE1},
    {"DEBIT", &R::DEBIT}, {"CREDIT", &R::CREDIT}, {"CURRDEBIT", &R::CURRDEBIT}, {"CURRCREDIT", &R::CURRCREDIT},
    {"CURRCODE", &R::CURRCODE}, {"CURRDATE", &R::CURRDATE}, {"CURREXC", &R::CURREXC},
    {"QENTRY", &R::QENTRY}, {"QEXIT", &R::QEXIT}, {"PROJECTID", &R::PROJECTID}, {"COSTCENTREID", &R::COSTCENTREID},
    {"ACCCOSTCENTERID", &R::ACCCOSTCENTERID}, {"ACTID", &R::ACTID}, {"ROOTRECEIPTITEMNO", &R::ROOTRECEIPTITEMNO},
    {"EDEFTEROT", &R::EDEFTEROT}, {"FISREF", &R::FISREF},
};
// clang-format on

void assign(int& member, const Field& field) { member = field.AsInteger(); }
void assign(double& member, const Field& field) { member = field.AsFloat(); }
void assign(QString& member, const Field& field) { member = field.AsString(); }
void assign(QDateTime& member, const Field& field) { member = field.AsDateTime(); }

template <class T>
void read(T& target, std::span<const NamedMember<T>> columns, const DataSet& record) {
    for (const NamedMember<T>& column : columns)
        if (const Field* field = record.FindField(column.name))
            std::visit([&](auto member) { assign(target.*member, *field); }, column.member);
}

template <class T>
std::vector<std::pair<QString, Value>> valuesOf(const T& source, std::span<const NamedMember<T>> columns) {
    std::vector<std::pair<QString, Value>> values;
    values.reserve(columns.size());
    for (const NamedMember<T>& column : columns)
        std::visit([&](auto member) { values.emplace_back(column.name, source.*member); }, column.member);
    return values;
}

struct KindText {
    const char* text;
    QList<int> kinds;
};

QString textOfKind(int root, std::initializer_list<KindText> table) {
    for (const KindText& entry : table)
        if (entry.kinds.contains(root))
            return entry.text;
    return {};
}

} // namespace

QString eLedgerKindOf(int root) {
    return textOfKind(root,
                      {{"Fatura", {101, 104, 112, 201, 204}},
                       {"Banka", {404, 407, 602, 603, 604, 611, 613}},
                       {"Nakit", {403, 406, 414, 703, 704, 705, 707, 708, 709, 710}},
                       {"Çek", {503, 504, 507, 508}},
                       {"Senet", {511, 512, 515, 516}},
                       {"Makbuz", {105}},
                       {"Kredi Kartı", {605, 606}},
                       {"Diğer", {219, 302, 303, 304, 305, 408, 802, 803, 804, 806, 809, 811, 852, 882, 883, 884}}});
}

QString voucherDescriptionOf(int root) {
    return textOfKind(root, {{"Müstahsil Makbuzu", {219}},
                             {"İmalat Fişi", {306}},
                             {"Banka Ekstresi", {404, 407, 602, 603, 604, 605, 606, 611, 613, 704, 708}},
                             {"Çek Bordrosu", {503, 504, 507, 508}},
                             {"Senet Bordrosu", {511, 512, 515, 516}},
                             {"Masraf Formu", {705, 803}},
                             {"Masraf İade Formu", {804}},
                             {"Serbest Meslek Makbuzu", {809, 811}},
                             {"Ücret Bordrosu İcmali", {882, 883, 884}}});
}

bool needsVoucherDescription(int root) {
    return kind::among(root, {302, 303, 611, 613, 705, 709, 802, 803, 804, 806, 852, 882, 883, 884});
}

void VoucherHeader::readFrom(const DataSet& record) { read<H>(*this, headerColumns, record); }

std::vector<std::pair<QString, Value>> VoucherHeader::columns() const { return valuesOf<H>(*this, headerColumns); }

void VoucherRow::readFrom(const DataSet& record) {
    read<R>(*this, rowColumns, record);
    BA = CREDIT > 0 ? LedgerSide::Credit : LedgerSide::Debit;
}

std::vector<std::pair<QString, Value>> VoucherRow::columns() const { return valuesOf<R>(*this, rowColumns); }

void VoucherRow::setAmount(double total) {
    // A sum of kuruş amounts is exact but for the noise of the operands, which a small difference would magnify.
    const double rounded = MyRound(RoundTo(total, -7), RoundToKurus);
    const bool debit = BA == LedgerSide::Debit;
    (debit ? DEBIT : CREDIT) = rounded;
    (debit ? CURRDEBIT : CURRCREDIT) = CURREXC > 0 ? rounded / CURREXC : 0;
}

void VoucherRow::setCurrency(const QString& code, double rate) {
    CURRCODE = code;
    CURREXC = rate;
    setAmount(amount());
}

void VoucherRow::addQuantity(double quantity) { (DEBIT > 0 ? QENTRY : QEXIT) += quantity; }

} // namespace kavrel
