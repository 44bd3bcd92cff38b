/*
 * Reads one XML part as a pull stream of Start, End, Text and Done events over libxml2's text
 * reader, which draws its bytes on demand from the caller's Source through ReadFromSource. The
 * reader holds `this` as context in both its input and its error callbacks, so the callbacks
 * record a source exception or the first parser message in members that Next and Fail later turn
 * into one exception. Each Start copies the element's name, namespace and attributes into members
 * that stay valid until the next call to Next. SkipElement is built on Next and must follow a
 * Start.
 */
#include "workbook/XmlStream.h"

#include "workbook/WorkbookError.h"

#include <libxml/parser.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlreader.h>

#include <climits>
#include <mutex>

namespace kolvane {
namespace {

// libxml2 gives null for an absent name or namespace, so a missing namespace becomes an empty
// view, the value Attribute matches for an unprefixed attribute.
std::string_view View(const xmlChar* text) {
    return text ? std::string_view(reinterpret_cast<const char*>(text)) : std::string_view();
}

// libxml2 tells of errors on standard error unless told otherwise; the
// reader's own handler keeps the first for the message instead.
void Silent(void*, const char*, ...) {}

// xmlInitParser runs once per process, even when streams are built on several threads.
void InitialiseOnce() {
    static std::once_flag once;
    std::call_once(once, [] { xmlInitParser(); });
}

}  // namespace

XmlStream::XmlStream(Source source, std::string part) : source_(std::move(source)), part_(std::move(part)) {
    InitialiseOnce();
    xmlSetGenericErrorFunc(nullptr, Silent);
    reader_ = xmlReaderForIO(&XmlStream::ReadFromSource, nullptr, this, nullptr, nullptr,
                             XML_PARSE_NONET | XML_PARSE_NOCDATA | XML_PARSE_NOWARNING | XML_PARSE_NOERROR);
    if (!reader_) throw WorkbookError(WorkbookFault::Broken, Subject() + " cannot be read as XML");
    xmlTextReaderSetStructuredErrorHandler(
        reader_,
        [](void* context, xmlErrorPtr error) {
            auto* self = static_cast<XmlStream*>(context);
            if (self->firstError_.empty() && error && error->message) {
                // The first line of libxml2's message: what follows names bytes, for a programmer.
                const std::string_view message = error->message;
                // Without a newline, find gives npos and substr keeps the whole message.
                self->firstError_ = message.substr(0, message.find('\n'));
                while (!self->firstError_.empty() && self->firstError_.back() == ' ') self->firstError_.pop_back();
                // The message ends up as the trimmed first line plus " at line N", where N is the
                // line libxml2 reported.
                self->firstError_ += " at line " + std::to_string(error->line);
            }
        },
        this);
}

XmlStream::~XmlStream() {
    if (reader_) xmlFreeTextReader(reader_);
}

int XmlStream::ReadFromSource(void* context, char* into, int room) {
    auto* self = static_cast<XmlStream*>(context);
    // After one failure the source is not called again, so it is never asked to continue past its
    // own exception.
    if (self->sourceFailure_) return -1;
    try {
        // The cast back to int holds because a Source returns at most `room` bytes.
        return static_cast<int>(self->source_(into, static_cast<std::size_t>(room)));
    } catch (...) {
        // Thrown again once the parser has let go, never through its C frames.
        self->sourceFailure_ = std::current_exception();
        return -1;
    }
}

std::string XmlStream::Subject() const {
    return part_.empty() ? std::string("it") : "its part " + part_;
}

void XmlStream::Fail() {
    if (sourceFailure_) std::rethrow_exception(sourceFailure_);
    throw WorkbookError(WorkbookFault::Broken, Subject() + " is not well-formed XML" +
                                                   (firstError_.empty() ? std::string() : " (" + firstError_ + ")"));
}

XmlStream::Event XmlStream::Next() {
    if (pendingEnd_) {
        pendingEnd_ = false;
        attributeCount_ = 0;
        return Event::End;
    }
    while (true) {
        const int status = xmlTextReaderRead(reader_);
        if (status == 0) {
            // A source failure at the end of input is raised here rather than being reported as
            // Done.
            if (sourceFailure_) Fail();
            return Event::Done;
        }
        if (status < 0 || sourceFailure_) Fail();
        switch (xmlTextReaderNodeType(reader_)) {
            case XML_READER_TYPE_ELEMENT: {
                name_ = View(xmlTextReaderConstLocalName(reader_));
                namespace_ = View(xmlTextReaderConstNamespaceUri(reader_));
                // A self-closing element such as <c/> has no End node of its own. The flag makes
                // the next call return End, with name_ still holding this element's name.
                pendingEnd_ = xmlTextReaderIsEmptyElement(reader_) == 1;
                attributeCount_ = 0;
                if (xmlTextReaderHasAttributes(reader_) == 1) {
                    while (xmlTextReaderMoveToNextAttribute(reader_) == 1) {
                        // Attribute slots are reused across elements and only grow, so the strings
                        // keep their capacity.
                        if (attributeCount_ == attributes_.size()) attributes_.emplace_back();
                        Attr& attribute = attributes_[attributeCount_++];
                        attribute.local = View(xmlTextReaderConstLocalName(reader_));
                        attribute.ns = View(xmlTextReaderConstNamespaceUri(reader_));
                        attribute.value = View(xmlTextReaderConstValue(reader_));
                    }
                    // This returns the reader from the last attribute to the element, so the next
                    // read goes on from the element's children.
                    xmlTextReaderMoveToElement(reader_);
                }
                return Event::Start;
            }
            case XML_READER_TYPE_END_ELEMENT:
                name_ = View(xmlTextReaderConstLocalName(reader_));
                namespace_ = View(xmlTextReaderConstNamespaceUri(reader_));
                attributeCount_ = 0;
                return Event::End;
            case XML_READER_TYPE_TEXT:
            case XML_READER_TYPE_CDATA:
            case XML_READER_TYPE_WHITESPACE:
            case XML_READER_TYPE_SIGNIFICANT_WHITESPACE:
                text_ = View(xmlTextReaderConstValue(reader_));
                return Event::Text;
            case XML_READER_TYPE_DOCUMENT_TYPE:
            case XML_READER_TYPE_ENTITY_REFERENCE:
                // Without XML_PARSE_NOENT, references to declared entities come back as nodes
                // here, so they are refused along with the declaration.
                throw WorkbookError(WorkbookFault::Broken,
                                    Subject() + " declares a document type, which no workbook has");
            default:
                break;
        }
    }
}

// The first attribute in document order whose local name matches wins. With no ns given, the
// namespace is ignored.
std::optional<std::string_view> XmlStream::Attribute(std::string_view local, std::optional<std::string_view> ns) const {
    for (std::size_t i = 0; i < attributeCount_; ++i) {
        const Attr& attribute = attributes_[i];
        if (attribute.local == local && (!ns || attribute.ns == *ns)) return attribute.value;
    }
    return std::nullopt;
}

void XmlStream::SkipElement() {
    // Depth starts at 1 because the caller has already consumed the Start. For <a><b/></a>, after
    // Start a the events are Start b (2), End b (1) and End a (0).
    int depth = 1;
    while (depth > 0) {
        switch (Next()) {
            case Event::Start:
                ++depth;
                break;
            case Event::End:
                --depth;
                break;
            case Event::Text:
                break;
            // Input that ends before the matching End is reported as XML that is not well formed.
            case Event::Done:
                Fail();
        }
    }
}

}  // namespace kolvane
