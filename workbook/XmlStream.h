#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// libxml2's reader, not named here so that no caller includes its headers.
struct _xmlTextReader;

namespace kolvane {

// An XML part of a workbook read as a stream of events through libxml2's
// reader, so a sheet of any size is read in little memory. An empty element
// gives its Start and then its End. A document type declaration is refused:
// no workbook has one, and its entities are the classic way to make a small
// file expand without end.
class XmlStream {
public:
    // Fills `into` with up to `room` bytes and returns how many; 0 at the end.
    // What it throws comes out of Next.
    using Source = std::function<std::size_t(char* into, std::size_t room)>;
    enum class Event { Start, End, Text, Done };

    // part names the part in messages ("content.xml"); empty for a file
    // that is one XML document.
    XmlStream(Source source, std::string part);
    ~XmlStream();
    XmlStream(const XmlStream&) = delete;
    XmlStream& operator=(const XmlStream&) = delete;

    // The next event. Throws WorkbookError (Broken) for XML that is not well
    // formed, or what the source threw.
    Event Next();

    // Of a Start or End: the element's local name and namespace URI.
    std::string_view Name() const { return name_; }
    std::string_view Namespace() const { return namespace_; }
    // Of a Start: an attribute's value by its local name, in the namespace
    // given (an empty one for an attribute without a prefix), or in any
    // namespace when none is given.
    std::optional<std::string_view> Attribute(std::string_view local,
                                              std::optional<std::string_view> ns = std::nullopt) const;
    // Of a Text: the characters, entities resolved.
    std::string_view Text() const { return text_; }

    // After a Start: passes over everything up to its End.
    void SkipElement();

private:
    static int ReadFromSource(void* context, char* into, int room);
    [[noreturn]] void Fail();
    // How a message calls the XML: "its part content.xml", or "it".
    std::string Subject() const;

    Source source_;
    std::string part_;
    _xmlTextReader* reader_ = nullptr;
    std::exception_ptr sourceFailure_;
    std::string firstError_;
    bool pendingEnd_ = false;
    std::string name_, namespace_, text_;
    struct Attr {
        std::string local, ns, value;
    };
    std::vector<Attr> attributes_;
    std::size_t attributeCount_ = 0;  // of attributes_, the current element's
};

}  // namespace kolvane
