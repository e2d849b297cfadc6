#include "platform/report/scope.h"

namespace kavrel::report {

Scope::Scope(Report& report) : report(report) {
    for (const Node& node : report.root.children) {
        try {
            if (node.tag == "Script")
                program = script::Program(node.text);
        } catch (const Error& error) {
            node.fail(error.message());
        }
    }
    for (const Node& node : report.root.children) {
        if (node.tag == "Query")
            addQuery(node);
    }
    for (const auto& [name, data] : report.dataSets) {
        if (data)
            sources[name] = {.data = data};
    }
}

void Scope::addQuery(const Node& node) {
    Source& source = sources[node["name"].toUpper()] = {.ownQuery = std::make_unique<TupQuery>()};
    source.data = &source.ownQuery->sql(node.text);
    source.data->Name = node["name"];
    for (const QString& name : source.ownQuery->ParamNames()) {
        const auto given =
            std::ranges::find_if(node.children, [&](const Node& child) { return sameName(child["name"], name); });
        source.parameters.emplace_back(given == node.children.end() ? name : given->text, program);
    }
}

Source* Scope::source(const QString& upperName) {
    const auto found = sources.find(upperName);
    if (found == sources.end())
        return nullptr;
    refresh(found->second);
    return &found->second;
}

void Scope::refresh(Source& source) {
    if (!source.ownQuery)
        return source.data->Open();
    if (source.row >= 0 || std::exchange(source.checkedAt, changes) == changes)
        return;
    Values values;
    for (const script::Expression& parameter : source.parameters)
        values.push_back(parameter.evaluate(*this));
    if (!source.data->Active() || values != source.openedWith)
        source.ownQuery->openWith(source.openedWith = values);
}

void Scope::moveTo(Source& source, int row) {
    source.row = row;
    ++changes;
}

std::optional<Value> Scope::fieldOf(const Source& source, QStringView name) const {
    const Field* field = source.data->FindField(name);
    if (!field)
        return std::nullopt;
    return source.data->valueAt(source.row < 0 ? source.data->currentRow() : source.row, *field);
}

std::optional<Value> Scope::readMember(const QString& owner, QStringView member) {
    if (const Source* data = source(owner))
        return member == u"RECORDCOUNT" ? data->data->rowCount() : fieldOf(*data, member);
    const NamedObject* object = report.FindObject(owner);
    if (!object)
        return std::nullopt;
    return member == u"VISIBLE" ? Value(object->visible) : object->value;
}

std::optional<Value> Scope::read(const QString& name) {
    if (const qsizetype dot = name.indexOf('.'); dot >= 0)
        return readMember(name.left(dot), QStringView(name).mid(dot + 1));
    if (name == u"PAGE")
        return page;
    if (name == u"TOTALPAGES")
        return QString(TotalPagesMark);
    if (name == u"LASTPAGE")
        return lastPage;
    if (name == u"LINE")
        return running.empty() ? 0 : running.back()->line;
    for (auto source = running.rbegin(); source != running.rend(); ++source) {
        if (auto value = fieldOf(**source, name))
            return value;
    }
    if (const NamedObject* object = report.FindObject(name))
        return object->value;
    if (name == u"TITLE")
        return report.title();
    if (name == u"DATE" || name == u"TIME" || name == u"NOW")
        return std::nullopt; // the script answers these, without a dataset being opened to look for them
    for (auto& [sourceName, source] : sources) {
        if (source.ownQuery)
            continue;
        refresh(source);
        if (auto value = fieldOf(source, name))
            return value;
    }
    return std::nullopt;
}

bool Scope::write(const QString& name, const Value& value) {
    NamedObject* object = report.FindObject(name.section('.', 0, 0));
    if (!object)
        return false;
    if (name.endsWith(".VISIBLE"))
        object->visible = value.toBool();
    else // what a script computed is data, and must not be read for expressions again
        object->value = object->kind == "Text" && value.isText() ? value.toString().replace('[', "[[") : value;
    ++changes;
    return true;
}

std::optional<Value> Scope::call(const QString& name, const Values& arguments) {
    const auto found = report.functions.find(name);
    if (found == report.functions.end())
        return std::nullopt;
    const auto& [argumentCount, function] = found->second;
    if (arguments.size() < argumentCount)
        throw Error(QString("%1 için %2 değer gerekli.").arg(name).arg(argumentCount));
    report.OnUserFunction(found->first);
    return function ? function(arguments) : Null;
}

} // namespace kavrel::report
