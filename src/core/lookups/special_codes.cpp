#include "core/lookups/special_codes.h"

#include "core/data/conditions.h"
#include "core/data/queries.h"
#include "core/lookups/definitions.h"
#include "core/lookups/value_lists.h"
#include "core/screens/dispatcher.h"
#include "core/screens/screen_roles.h"
#include "core/session/session.h"

#include <QRegularExpression>

namespace kavrel {
namespace {

enum class CodeKind {
    None,
    Plain,     ///< shown as "code-description", or as the code alone when the two are the same
    Described, ///< always shown with its description, and ordered by that text
};

CodeKind codeKindOf(const Field& field) {
    const QString name = GetKeyFieldName(field).toUpper();
    if (name.startsWith("SPECCODE") || name == "OZELKOD")
        return CodeKind::Plain;
    return name.startsWith("DSPECCODE") || name == "DOZELKOD" ? CodeKind::Described : CodeKind::None;
}

/// A field such as GROUPCODEACT or SPECCODE3STOCK takes the codes of that card.
std::optional<SpecialCodeList> cardListOf(const QString& fieldName) {
    static const QRegularExpression borrowed("^(?|(GROUPCODE|SPECCODE[12])(ACT)|(GROUPCODE|SPECCODE[1-5])(STOCK))$");
    const QRegularExpressionMatch match = borrowed.match(fieldName);
    if (!match.hasMatch())
        return {};
    return SpecialCodeList{"VE_" + match.captured(2), match.captured(1)};
}

SpecialCodeList plainListOf(const Field& field) {
    const QString definition = GetKeyFieldName(field);
    const QString& name = field.FieldName();
    const QString& givenRoot = field.ConstraintErrorMessage;
    const bool isUserField = field.dataSet().Name.startsWith("tmpUsr");
    if (!isUserField && definition.contains('_'))
        return {"GENEL", definition.section('_', 1)};
    if (name.contains("OZELKOD", Qt::CaseInsensitive))
        return {givenRoot, "SPECCODE"};
    if (definition == "SPECCODEANALOG")
        return {definition, name};
    if (const auto borrowed = cardListOf(name))
        return *borrowed;
    // The fields of user tables carry their formulas there.
    return {givenRoot.isEmpty() || isUserField ? TabloAdiBul(field) : givenRoot, name};
}

SpecialCodeList describedListOf(const Field& field) {
    const QString name = field.FieldName().toUpper();
    if (name.contains("DOZELKOD"))
        return {field.ConstraintErrorMessage, "SPECCODE" + name.section("OZELKOD", 1).left(1)};
    return {TabloAdiBul(field), field.FieldName()};
}

QString rootOfUserDetail(const QString& name) {
    const QString rest = name.mid(QString("USRDETAIL").size());
    if (rest.startsWith("VE", Qt::CaseInsensitive))
        return "USR" + rest.toUpper();
    if (!name.startsWith("USRDETAIL"))
        return "USR" + name;
    return "USR" + (rest.startsWith('_') ? rest.mid(1) : rest);
}

const QString plainText =
    "CASE WHEN ISNULL(DESCRIPTION, '') IN (CODE, '') THEN CODE ELSE CODE + '-' + DESCRIPTION END CODEDESC";
const QString describedText = "CODE + '-' + ISNULL(DESCRIPTION, '') CODE1";

QString codesOf(const SpecialCodeList& list) {
    return QString("FROM GLBSPECDEF WHERE %1 AND ROOT = %2 AND ROOTFIELD = %3")
        .arg(CompanyCond(), QuoteStr(list.root), QuoteStr(list.rootField));
}

int windowCodeFor(const Field& field) {
    constexpr qint64 shift = 100000;
    if (field.Tag >= 1)
        return field.Tag;
    if (dispatcher().OnExecuteFormTag >= 1)
        return dispatcher().OnExecuteFormTag;
    const qint64 code = formCodeOf(field.dataSet()) * shift + 1;
    return std::in_range<int>(code) ? static_cast<int>(code) : formCodeOf(field.dataSet());
}

} // namespace

bool AlanOzelmi(const Field& Fld) {
    const QString definition = Fld.LookupKeyFields.toUpper();
    return definition.startsWith("SPECCODE") || definition.startsWith("DSPECCODE") ||
           Fld.FieldName().startsWith("SPECCODE", Qt::CaseInsensitive);
}

QString TabloAdiBul(const Field& Fld) {
    const DataSet& data = Fld.dataSet();
    const DataScreen* screen = screenOf<DataScreen>(data);
    const QString master = screen ? screen->MasterTblName : QString();
    const QString name = data.Name.mid(3);

    if (sameName(name, "USRMASTER")) {
        // While the form is being made it has no tag yet.
        const int formCode = formCodeOf(data) > 0 ? formCodeOf(data) : dispatcher().OnExecuteFormTag;
        return QString("USR%1_%2_%3").arg(master).arg(formCode).arg(session().CompanyId);
    }
    if (name.startsWith("USRDETAIL", Qt::CaseInsensitive))
        return rootOfUserDetail(name);
    if (name == "StokHizliGiris")
        return "VE_STOCK";
    if (sameName(name, "MASTER"))
        return master;
    if (name == "Detail")
        return screen ? screen->DetailTblName : name;
    const auto* query = data.Owner() ? data.Owner()->find<TupQuery>("qry" + name) : nullptr;
    if (!query || name == "StockTekParamNew")
        return name;
    return ' ' + GetTableNameFromSQL(query->SQL).toUpper(); // these roots are stored with a leading blank
}

SpecialCodeList specialCodeListOf(const Field& field) {
    return codeKindOf(field) == CodeKind::Described ? describedListOf(field) : plainListOf(field);
}

QString specialCodeStatement(const Field& field) {
    const CodeKind kind = codeKindOf(field);
    if (kind == CodeKind::None)
        return {};
    const QString rows = codesOf(specialCodeListOf(field));
    if (kind == CodeKind::Described)
        return "SELECT CODE, " + describedText + ' ' + rows + " ORDER BY CODE1";
    return "SELECT CODE, " + plainText + ' ' + rows + " ORDER BY 1";
}

std::optional<ChoicePart> specialCodePart(const Field& field) {
    const CodeKind kind = codeKindOf(field);
    if (kind == CodeKind::None)
        return {};
    // Where the order of the texts ties, the table's key orders the rows of a list by their item numbers.
    const QString rows = codesOf(specialCodeListOf(field));
    if (kind == CodeKind::Described)
        return ChoicePart{
            "described special codes", "CODE, " + describedText + ", ITEMNO " + rows, "CODE1, ITEMNO", {"GLBSPECDEF"}};
    return ChoicePart{"special codes", "CODE, " + plainText + ", ITEMNO " + rows, "CODE, ITEMNO", {"GLBSPECDEF"}};
}

QString OzelTanimlar(const Field& obj) {
    const SpecialCodeList list = specialCodeListOf(obj);
    const Owned<> form = makeFormWithCode("TfrmOzelTanim", windowCodeFor(obj));
    auto& codes = roleOf<SpecialCodeScreen>(*form);
    codes.TableAdi = list.root;
    codes.AlanAdi = list.rootField;
    codes.listCodes(obj.DisplayLabel, obj.Size);
    return form->ShowModal() == mrOk ? codes.currentCode() : QString();
}

QString GetSpecCodeDescription(const QString& root, const QString& rootField, const QString& code) {
    return SqlLookupField("GLBSPECDEF", "DESCRIPTION", "COMPANYID;ROOT;ROOTFIELD;CODE",
                          {session().CompanyId, root, rootField, code})
        .toString();
}

void CopySpecCodes(const QString& sourceRoot, const QString& targetRoot, const QStringList& rootFields) {
    if (sourceRoot.isEmpty() || targetRoot.isEmpty() || rootFields.isEmpty())
        return;
    // The last condition spares the rows that an earlier copy, for this or another company, has made.
    db().execute(QString(R"(
        INSERT INTO GLBSPECDEF (COMPANYID, ROOT, ROOTFIELD, ITEMNO, CODE, DESCRIPTION, DESCRIPTION2, PRICE, GROUPCODE1)
        SELECT COMPANYID, :TARGET, ROOTFIELD, ITEMNO, CODE, DESCRIPTION, DESCRIPTION2, PRICE, GROUPCODE1
        FROM GLBSPECDEF S WHERE ROOT = :SOURCE
        AND NOT EXISTS (SELECT 1 FROM GLBSPECDEF WHERE %1 AND ROOT = :TARGET AND ROOTFIELD IN (%2))
        AND NOT EXISTS (SELECT 1 FROM GLBSPECDEF T
                        WHERE T.COMPANYID = S.COMPANYID AND T.ROOT = :TARGET AND T.ROOTFIELD = S.ROOTFIELD))")
                     .arg(CompanyCond(), QuotedList(rootFields)),
                 targetRoot, sourceRoot);
}

} // namespace kavrel
