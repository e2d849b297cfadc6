#pragma once

#include "finance/declarations/declaration_xml.h"
#include "forms/cards/card_form.h"

namespace kavrel {

/// What sets one tax declaration apart from the others in their common frame.
struct DeclarationKind {
    QString caption;
    QString table;    ///< of the header; its key is this and "ID", its settings row this and "AYAR"
    QString schema;   ///< the schema code that the file names, "KDV1_22"
    QString fileName; ///< "EKDV1_22.xml"
    ChoiceItems periodTypes;
    ChoiceItems filerKinds; ///< of `BV_TIP`
    QString filerGroup;
    QString periodTypeCaption = "Dönemi";
    bool companyAreaCode = false; ///< the area code is the company's own, not the head of its telephone number
};

/// The frame that the ledger-based tax declarations share: a header with the taxpayer, filer and preparer, its
/// period, the preparation from the books and the writing of the declaration file.
class DeclarationForm : public TfrmUpKartForm {
public:
    explicit DeclarationForm(DeclarationKind kind);

    void btnBeyannameHazirlaClick();
    void btnCreateXMLClick();

protected:
    void define() override;
    /// The declaration's own pages, between the general one and that of its preparers.
    virtual void definePages() = 0;
    /// Empties the lists that the books fill, and fills them and the header's amounts from them.
    virtual void prepare(const DataSet& settings) = 0;
    /// The totals that the header shows; also run before every save.
    virtual void SetCalcFields() {}
    /// The block `ozel` of the file, from the saved lines.
    virtual void writeParticulars(DeclarationXml& xml) = 0;
    /// `tip` of `donem`, empty for none.
    virtual QString periodTag() const;
    /// `sifat` of `hsv`.
    virtual QString filerTag() const;

    void SetButtons() override;
    void prepareSave() override;
    void qryMasterAfterInsert() override;

    /// Lines of the declaration in the table of this name, numbered within it by ITEMNO; `extra` narrows them.
    TupMemoryData& declarationLines(const QString& name, const QString& table, const QString& extra = {});
    /// The saved lines of a table, in their order.
    std::unique_ptr<TupQuery> savedLines(const QString& table, const QString& extra = {}) const;
    static void empty(DataSet& lines);
    /// Puts the figures that the declaration works out into the one record of the memory table that shows them.
    static void display(DataSet& shown, std::initializer_list<std::pair<const char*, double>> figures);
    static double sumOf(const DataSet& lines, const QString& field);
    /// The value of a settings account over the declaration's days.
    double accountValue(const DataSet& settings, const QString& column) const;
    QDate firstDay() const { return qryMaster["BASTARIH"].AsDate(); }
    QDate lastDay() const { return qryMaster["BITTARIH"].AsDate(); }
    QString keyField() const { return kind_.table + "ID"; }

    const DeclarationKind kind_;

private:
    void fillFromCompany();
    void writeGeneral(DeclarationXml& xml);
    void writeParty(DeclarationXml& xml, const QString& prefix, bool withName);

    TupFlatButton& btnBeyannameHazirla = add<TupFlatButton>("btnBeyannameHazirla");
    TupFlatButton& btnCreateXML = add<TupFlatButton>("btnCreateXML");
};

} // namespace kavrel
