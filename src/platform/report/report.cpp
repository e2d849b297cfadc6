#include "platform/report/report.h"

#include "platform/report/paginator.h"

#include <QFileInfo>

namespace kavrel::report {

void Report::LoadFromFile(const QString& path, const QStringList& includeFolders) {
    Clear();
    const QFileInfo place(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QString("%1 okunamadı: %2").arg(path, file.errorString()));
    root = readTemplate(file.readAll(), place.fileName(), QStringList(place.path()) + includeFolders);
    collectObjects(root);
    fileName = path;
}

void Report::loadFromText(const QByteArray& xml) {
    Clear();
    root = readTemplate(xml, "şablon", {});
    collectObjects(root);
}

void Report::Clear() {
    fileName.clear();
    root = {};
    objects.clear();
    prepared.reset();
}

void Report::collectObjects(const Node& node) {
    static const QStringList otherwiseNamed = {"Style", "Query", "Parameter"};
    if (node.has("name") && !otherwiseNamed.contains(node.tag))
        objects[node["name"].toUpper()] = {node.tag, node.text.isEmpty() && node.tag == "DateEdit" ? Null : node.text};
    for (const Node& child : node.children)
        collectObjects(child);
}

NamedObject* Report::FindObject(const QString& name) {
    const auto found = objects.find(name.toUpper());
    return found == objects.end() ? nullptr : &found->second;
}

bool Report::setValue(const QString& name, const Value& value) {
    NamedObject* object = FindObject(name);
    if (object)
        object->value = value;
    return object != nullptr;
}

bool Report::setQueryText(const QString& name, const QString& statement) {
    bool found = false;
    for (Node& node : root.children)
        if (node.tag == "Query" && sameName(node["name"], name)) {
            node.text = statement;
            found = true;
        }
    return found;
}

Value Report::value(const QString& name) const {
    const auto found = objects.find(name.toUpper());
    return found == objects.end() ? Null : found->second.value;
}

void Report::bind(const QString& name, DataSet& data) { dataSets[name.toUpper()] = &data; }

void Report::addFunction(const QString& name, size_t argumentCount, Function function,
                         FunctionDeclaration declaration) {
    functions[name.toUpper()] = {argumentCount, std::move(function)};
    std::erase_if(declarations, [&](const FunctionDeclaration& known) { return sameName(known.name, name); });
    if (!declaration.declaration.isEmpty()) {
        declaration.name = name;
        declarations.push_back(std::move(declaration));
    }
}

std::shared_ptr<const Pages> Report::PrepareReport() {
    prepared.reset();
    if (!root.child("Page"))
        throw Error("Rapor şablonunda sayfa yok.");
    Scope scope(*this);
    prepared = std::make_shared<Pages>(paginate(root, scope));
    return prepared;
}

void Report::Print(QPrinter& printer) {
    printPages(*(prepared ? prepared : PrepareReport()), printer);
    OnAfterPrintReport();
}

void Report::Export(ExportFormat format, const QString& path, int quality) {
    exportPages(*(prepared ? prepared : PrepareReport()), format, path, quality);
}

void Report::follow(const QString& link) {
    Scope scope(*this);
    script::Expression(link, scope.program).evaluate(scope);
}

} // namespace kavrel::report
