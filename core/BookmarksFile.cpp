#include "core/BookmarksFile.h"

#include "core/AppSettings.h"
#include "core/BookmarkList.h"
#include "core/MessageBoxes.h"
#include "core/Paths.h"
#include "core/TextConvert.h"
#include "core/XmlFile.h"

#include <tinyxml.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

const char* const kTargetName = "bookmarks";

// Decimal text as the C library reads it ("12abc" is 12, junk is 0), kept inside
// the range of int.
int ParseDecimal(const char* text)
{
    if (!text)
        return 0;
    errno = 0;
    long value = std::strtol(text, nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

// The number of a name the pane handed out ("bookmark 7" gives 7), else 0.
int NumberOfDefaultName(const wxString& name)
{
    wxString rest;
    long number = 0;
    if (name.StartsWith("bookmark ", &rest) && !rest.empty() && rest.IsNumber() && rest.ToLong(&number) &&
        number > 0 && number <= INT_MAX)
        return static_cast<int>(number);
    return 0;
}

bool IsBookmarksTarget(const TiXmlElement* element)
{
    const char* name = element->Attribute("name");
    return name && std::strcmp(name, kTargetName) == 0;
}

void Report(const wxString& text, wxString* error)
{
    if (error)
        *error = text;
    else
        GetMessageBox().Report(text, wxICON_ERROR);
}

}  // namespace

wxString GetBookmarksFilePath()
{
    return GetAppDataFolder(false) + "/bookmarks.xml";
}

bool LoadBookmarks(BookmarkList& list, wxString* error)
{
    TiXmlDocument doc;
    std::string why, keptAs;
    switch (app::LoadXmlFile(CStringToUtf8(GetBookmarksFilePath()), doc, &why, nullptr, &keptAs)) {
    case app::XmlLoadResult::Missing:
        return true;
    case app::XmlLoadResult::Unreadable:
        Report(Utf8ToCString(why.c_str()) + "\nIt has been kept as \"" +
                   GetPathFileName(Utf8ToCString(keptAs.c_str())) + "\"; no bookmark was loaded.",
               error);
        return false;
    case app::XmlLoadResult::Loaded:
        break;
    }

    TiXmlElement* project = doc.FirstChildElement("project");
    if (!project)
        return true;

    int highestName = 0;
    for (TiXmlElement* target = project->FirstChildElement("target"); target;
         target = target->NextSiblingElement()) {
        if (std::strcmp(target->Value(), "target") != 0 || !IsBookmarksTarget(target))
            continue;
        for (TiXmlElement* item = target->FirstChildElement("bookmark"); item;
             item = item->NextSiblingElement("bookmark")) {
            // A record without a file or a line cannot be gone to; the files the
            // editor writes always hold both.
            const char* location = item->Attribute("filelocation");
            const char* line = item->Attribute("line");
            if (!location || !line)
                continue;
            auto bookmark = std::make_unique<TALBOOKMARK>();
            bookmark->name = Utf8ToCString(item->Attribute("name") ? item->Attribute("name") : "");
            bookmark->fileLocation = Utf8ToCString(location);
            bookmark->line = ParseDecimal(line);
            highestName = std::max(highestName, NumberOfDefaultName(bookmark->name));
            list.Append(std::move(bookmark));
        }
    }

    if (TiXmlElement* next = project->FirstChildElement("nextBMIndex")) {
        if (const char* index = next->Attribute("nextIndex"))
            list.SetNextIndex(ParseDecimal(index));
    }
    // A file written without the counter (or with a stale one) must not make the
    // next new bookmark repeat a name that is already in the list.
    if (list.GetNextIndex() < highestName)
        list.SetNextIndex(highestName);
    return true;
}

TiXmlElement* BuildBookmarksTargetElement(const BookmarkList& list)
{
    auto* target = new TiXmlElement("target");
    target->SetAttribute("name", kTargetName);
    for (const auto& bookmark : list) {
        TiXmlElement item("bookmark");
        item.SetAttribute("name", CStringToUtf8(bookmark->name).c_str());
        item.SetAttribute("filelocation", CStringToUtf8(bookmark->fileLocation).c_str());
        item.SetAttribute("line", bookmark->line);
        target->InsertEndChild(item);
    }
    return target;
}

bool SaveBookmarks(const BookmarkList& list, wxString* error)
{
    GetAppDataFolder(true);
    const std::string path = CStringToUtf8(GetBookmarksFilePath());

    // What else the file holds is kept. A file that cannot be read has been kept
    // aside by the loader and is replaced by a new one.
    TiXmlDocument doc;
    bool hadBom = false;
    const bool existed = app::LoadXmlFile(path, doc, nullptr, &hadBom) == app::XmlLoadResult::Loaded;
    if (!existed)
        doc.Clear();

    TiXmlElement* project = doc.FirstChildElement("project");
    if (!project)
        project = doc.InsertEndChild(TiXmlElement("project"))->ToElement();
    project->SetAttribute("version", CStringToUtf8(GetSettingsVersion()).c_str());

    for (TiXmlElement* target = project->FirstChildElement("target"); target;) {
        TiXmlElement* following = target->NextSiblingElement("target");
        if (IsBookmarksTarget(target))
            project->RemoveChild(target);
        target = following;
    }
    project->LinkEndChild(BuildBookmarksTargetElement(list));

    // A new file gets no counter yet (the loader then counts on from the names in
    // the list). Otherwise the first counter is replaced by the current one at the
    // end; a further one the file holds stays where it is.
    if (existed) {
        if (TiXmlElement* old = project->FirstChildElement("nextBMIndex"))
            project->RemoveChild(old);
        TiXmlElement next("nextBMIndex");
        next.SetAttribute("nextIndex", list.GetNextIndex());
        project->InsertEndChild(next);
    }

    std::string why;
    if (!app::SaveXmlFile(path, doc, &why, app::SessionFileFormat(hadBom))) {
        Report("The bookmarks could not be saved: " + Utf8ToCString(why.c_str()), error);
        return false;
    }
    return true;
}
