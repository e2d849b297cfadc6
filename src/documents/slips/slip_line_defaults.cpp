#include "documents/slips/slip_line_defaults.h"

#include "platform/data/dataset.h"

namespace kavrel {

void giveLinesTheHeadersCodeAndProject(const DataSet& header, DataSet& lines) {
    const Field* headersCode = header.FindField("TRANSCODE");
    const Field* headersProject = header.FindField("PROJECTID");
    Field* code = headersCode && !headersCode->AsString().trimmed().isEmpty() ? lines.FindField("TRANSCODE") : nullptr;
    Field* project = headersProject && headersProject->AsInteger() != 0 ? lines.FindField("PROJECTID") : nullptr;
    if (!code && !project)
        return;
    lines.forEach([&] {
        const bool takesCode = code && code->AsString().trimmed().isEmpty();
        const bool takesProject = project && project->AsInteger() == 0;
        if (!takesCode && !takesProject)
            return;
        lines.Edit();
        if (takesCode)
            *code = headersCode->value();
        if (takesProject)
            *project = headersProject->value();
        lines.Post();
    });
}

} // namespace kavrel
