#include "posting/cheques/cheque_rules.h"

#include "core/session/session.h"
#include "platform/data/query.h"

#include <QtEndian>

namespace kavrel {
namespace {

/// The layout of the image: short strings are a length byte and their characters in (capacity + 1) bytes, integers
/// 32 bits little-endian, flags one byte.
class RuleImage {
public:
    explicit RuleImage(const QByteArray& bytes) : bytes(bytes) {}

    int integer(int offset) const {
        if (offset + 4 > bytes.size())
            return 0;
        return qFromLittleEndian<qint32>(bytes.constData() + offset);
    }
    bool flag(int offset) const { return offset < bytes.size() && bytes[offset] != 0; }
    QString text(int offset, int capacity) const {
        if (offset >= bytes.size())
            return {};
        const int length =
            std::min<int>({static_cast<quint8>(bytes[offset]), capacity, static_cast<int>(bytes.size()) - offset - 1});
        return QString::fromLatin1(bytes.mid(offset + 1, length)).trimmed();
    }

private:
    const QByteArray& bytes;
};

} // namespace

QList<int> TCSTRANSTYPE::positions() const {
    QList<int> codes;
    for (const QString& code : SecimPosition2.split(u';', Qt::SkipEmptyParts))
        if (const int position = code.trimmed().toInt(); position > 0)
            codes << position;
    return codes;
}

TCSTRANSTYPE decodeChequeRule(const QByteArray& bytes) {
    const RuleImage image(bytes);
    TCSTRANSTYPE rule;
    rule.LastPosition = image.integer(0);
    rule.CariBA = image.text(21, 2);
    rule.BankBA = image.text(24, 2);
    rule.KasaBA = image.text(27, 2);
    rule.ACTTRANSTYPE = image.integer(32);
    rule.CASHTRANSTYPE = image.integer(36);
    rule.BANKTRANSTYPE = image.integer(40);
    rule.ACTVISIBLE = image.flag(44);
    rule.CASHVISIBLE = image.flag(45);
    rule.BANKVISIBLE = image.flag(46);
    rule.CSTRANSYER = image.text(47, 1);
    rule.BCashYer = image.text(49, 2);
    rule.ACashYer = image.text(52, 2);
    rule.BBankYer = image.text(55, 2);
    rule.ABankYer = image.text(58, 2);
    rule.AACTYer = image.text(61, 2);
    rule.BACTYer = image.text(64, 2);
    rule.BMuhHesap = image.text(67, 4);
    rule.AMuhHesap = image.text(72, 4);
    rule.SecimPosition2 = image.text(77, 60);
    return rule;
}

void ReadCSEntDetail(int QTT, TCSTRANSTYPE& Rec) {
    const TupQuery qryCSENT("SELECT TOP 1 DETAY FROM VE_CSENT WHERE TRANSTYPE = :QTT "
                            "AND ISNULL(COMPANYID, 0) IN (0, :CI) ORDER BY ISNULL(COMPANYID, 0) DESC",
                            QTT, session().CompanyId);
    Rec = qryCSENT.IsEmpty() ? TCSTRANSTYPE{} : decodeChequeRule(qryCSENT["DETAY"].value().toBytes());
}

TCSTRANSTYPE chequeRuleOf(int transType) {
    TCSTRANSTYPE rule;
    ReadCSEntDetail(transType, rule);
    return rule;
}

} // namespace kavrel
