#pragma once

#include "platform/data/dataset.h"
#include "platform/report/pages.h"
#include "platform/report/xml_node.h"

#include <map>

namespace kavrel::report {

/// A value, text or band of the template that has a name.
struct NamedObject {
    QString kind; ///< its element: Edit, DateEdit, Memo, Text, Row, ...
    Value value;  ///< of a Text: its text, in which [expressions] still count
    bool visible = true;
};

/// A template, the data and functions that the program gives it, and the pages made from them.
/// It needs no window. README.md describes the templates.
class Report : public Component {
public:
    // Loading raises for a missing or broken template, and leaves the report empty.
    /// Included files are looked for beside it, then in `includeFolders`.
    void LoadFromFile(const QString& path, const QStringList& includeFolders = {});
    void loadFromText(const QByteArray& xml);
    /// Forgets the template and the pages; datasets and functions stay.
    void Clear();

    const QString& FileName() const { return fileName; }
    QString title() const { return root["title"]; }
    QString description() const { return root["description"]; }
    QString printerName() const { return root["printer"]; }
    /// The hash of the password that guards the template; empty when it has none.
    QString password() const { return root["password"]; }

    /// Null when the template has no object of this name, in any letter case.
    NamedObject* FindObject(const QString& name);
    /// Does nothing, and answers false, when there is no such object.
    bool setValue(const QString& name, const Value& value);
    Value value(const QString& name) const;

    /// Offers a dataset under a name, in place of a query of that name in the template. A closed one is opened when
    /// read.
    void bind(const QString& name, DataSet& data);
    /// Gives the template's query of this name another statement; its parameters still take what the template gives
    /// them. Answers false when the template has no such query.
    bool setQueryText(const QString& name, const QString& statement);

    using Function = std::function<Value(const Values&)>;
    /// How a designer lists a function of the program.
    struct FunctionDeclaration {
        QString name;
        QString category;
        QString declaration; ///< in Pascal, as the script would declare it
        QString help;
    };
    /// A call with fewer than `argumentCount` arguments is an error of the template. A function without an answer
    /// gives an empty value.
    void addFunction(const QString& name, size_t argumentCount, Function function,
                     FunctionDeclaration declaration = {});
    /// The functions that were added with a declaration, in the order of adding.
    const std::vector<FunctionDeclaration>& declaredFunctions() const { return declarations; }

    /// Lays the pages out. Raises with the place in the template when something in it fails.
    std::shared_ptr<const Pages> PrepareReport();
    /// What was last prepared; null before that. The pages outlive the report.
    std::shared_ptr<const Pages> pages() const { return prepared; }

    /// Prints the prepared pages, preparing them first when there are none.
    void Print(QPrinter& printer);
    void Export(ExportFormat format, const QString& path, int quality = -1);

    /// Evaluates the `link` of a box.
    void follow(const QString& link);

    Event<> OnAfterPrint;          ///< after each band is laid out
    Event<int> OnProgress;         ///< with the number of each page begun; raising stops the work
    Event<> OnAfterPrintReport;    ///< after the pages went to a printer
    Event<QString> OnUserFunction; ///< with the name, in capitals, of each function of the program called

private:
    friend class Scope;
    void collectObjects(const Node& node);

    QString fileName;
    Node root;
    std::map<QString, NamedObject> objects; // these three by their names in capitals
    std::map<QString, Watched<DataSet>> dataSets;
    std::map<QString, std::pair<size_t, Function>> functions;
    std::vector<FunctionDeclaration> declarations;
    std::shared_ptr<const Pages> prepared;
};

} // namespace kavrel::report
