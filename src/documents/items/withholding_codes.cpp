#include "documents/items/withholding_codes.h"

#include "core/numbers/rounding.h"
#include "documents/items/item_document.h"
#include "platform/data/formats.h"
#include "platform/data/query.h"

namespace kavrel {
namespace {

bool sameShare(double parts, double whole, const WithholdingShare& share) {
    return whole > 0 && SimpleRoundTo(parts / whole, -4) == SimpleRoundTo(double(share.parts) / share.whole, -4);
}

QString shareText(const WithholdingShare& share) { return QString("%1/%2").arg(share.parts).arg(share.whole); }

} // namespace

std::optional<WithholdingShare> shareOfWithholdingCode(const QString& code) {
    const TupQuery row(R"(SELECT GROUPCODE1 FROM GLBSPECDEF
        WHERE COMPANYID = 0 AND ROOT = 'VE_INVOICE' AND ROOTFIELD = 'TAKEUPCODE' AND CODE = :CODE)",
                       code.trimmed());
    const QStringList parts = row["GROUPCODE1"].AsString().split(u'/');
    if (parts.size() != 2 || parts[0].toInt() <= 0 || parts[1].toInt() <= 0)
        return std::nullopt;
    return WithholdingShare{parts[0].toInt(), parts[1].toInt()};
}

void proposeWithholdingShare(DataSet& header) {
    if (const auto share = shareOfWithholdingCode(header["TAKEUPCODE"].AsString())) {
        header["TAKEUPDIV"] = share->whole;
        header["TAKEUPMULT"] = share->parts;
    }
}

void checkWithholding(TfrmFISPARAMIKTARCLASS& document) {
    DataSet& header = document.qryMaster;
    if (!header.has("TAKEUPCODE"))
        return;
    const QString code = header["TAKEUPCODE"].AsString().trimmed();
    const bool headerWithholds = header["TAKEUPDIV"].AsFloat() > 0 && header["TAKEUPMULT"].AsFloat() > 0;
    bool linesWithhold = false;
    DataSet& lines = document.tmpDetail;
    if (lines.has("TAKEUPDIVITEM")) {
        for (int row = 0; row < lines.rowCount(); ++row)
            linesWithhold |= lines.valueAt(row, lines["TAKEUPDIVITEM"]).toDouble() > 0;
    }
    if (code.isEmpty()) {
        if (headerWithholds || linesWithhold || header["TAKEUPTAXSUM"].AsFloat() > 0)
            document.refuseAt(header["TAKEUPCODE"], "Tevkifatlı faturada Tevkifat Kodu girilmelidir.");
        return;
    }
    const std::optional<WithholdingShare> share = shareOfWithholdingCode(code);
    if (!share)
        return;
    const QString wrongShare = "%1 Tevkifat Kodunun payı %2; %3 girilmiş.";
    if (headerWithholds && !sameShare(header["TAKEUPMULT"].AsFloat(), header["TAKEUPDIV"].AsFloat(), *share))
        document.refuseAt(header["TAKEUPMULT"], wrongShare.arg(code, shareText(*share),
                                                               formatNumber(header["TAKEUPMULT"].AsFloat()) + '/' +
                                                                   formatNumber(header["TAKEUPDIV"].AsFloat())));
    for (int row = 0; linesWithhold && row < lines.rowCount(); ++row) {
        const double parts = lines.valueAt(row, lines["TAKEUPMULTITEM"]).toDouble();
        const double whole = lines.valueAt(row, lines["TAKEUPDIVITEM"]).toDouble();
        if (whole > 0 && !sameShare(parts, whole, *share))
            throw Error(wrongShare.arg(
                code, shareText(*share),
                QString("%1. satırda %2/%3").arg(row + 1).arg(formatNumber(parts), formatNumber(whole))));
    }
}

} // namespace kavrel
