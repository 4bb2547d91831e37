#pragma once
// A document template binds a resource id to the three factories of one
// kind of window: its document, its frame and its view.
#include <QList>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "toolkit/childframe.h"

class QMdiArea;

class DocTemplate {
public:
    using DocumentFactory = std::function<std::unique_ptr<CDocument>()>;
    using FrameFactory = std::function<ChildFrameBase *()>;
    // Builds the view of the document; a null widget means it failed.
    using ViewFactory = std::function<ViewParts(CDocument *)>;

    DocTemplate(int resourceId, DocumentFactory document, FrameFactory frame, ViewFactory view);

    // Frame is default-constructible; View is a QWidget that is a
    // DocumentObserver. The factories capture whatever the document and the
    // view need; without a view factory the view is built from the Doc *.
    template <class Doc, class Frame, class View>
    static std::unique_ptr<DocTemplate> make(int resourceId, std::function<std::unique_ptr<Doc>()> makeDocument,
                                             std::function<View *(Doc *)> makeView = {});
    // The parts a view plays: widget, observer and, when it is one, command target.
    template <class View>
    static ViewParts partsOf(View *view);

    int resourceId() const { return m_resourceId; }

    std::unique_ptr<CDocument> createDocument() const;
    // Builds frame and view, gives the frame the document and adds it to
    // the area, hidden. On failure returns null and the document is gone.
    ChildFrameBase *createFrame(std::unique_ptr<CDocument> document, QMdiArea *area) const;
    // Shows and activates the frame and gives the view its first update.
    void initialUpdate(ChildFrameBase *frame) const;

private:
    int m_resourceId;
    DocumentFactory m_document;
    FrameFactory m_frame;
    ViewFactory m_view;
};

template <class View>
ViewParts DocTemplate::partsOf(View *view)
{
    static_assert(std::is_base_of_v<QWidget, View> && std::is_base_of_v<DocumentObserver, View>);
    CommandTarget *target = nullptr;
    if constexpr (std::is_base_of_v<CommandTarget, View>)
        target = view;
    return ViewParts{view, view, target};
}

template <class Doc, class Frame, class View>
std::unique_ptr<DocTemplate> DocTemplate::make(int resourceId, std::function<std::unique_ptr<Doc>()> makeDocument,
                                               std::function<View *(Doc *)> makeView)
{
    static_assert(std::is_base_of_v<CDocument, Doc>);
    static_assert(std::is_base_of_v<ChildFrameBase, Frame>);
    if (!makeView)
        makeView = [](Doc *doc) { return new View(doc); };
    return std::make_unique<DocTemplate>(
        resourceId, [makeDocument = std::move(makeDocument)]() -> std::unique_ptr<CDocument> { return makeDocument(); },
        [] { return static_cast<ChildFrameBase *>(new Frame); },
        [makeView = std::move(makeView)](CDocument *doc) { return partsOf(makeView(static_cast<Doc *>(doc))); });
}

// The registered templates, in registration order.
class DocTemplateList {
public:
    void add(std::unique_ptr<DocTemplate> docTemplate);
    // Null when no template has that id.
    const DocTemplate *find(int resourceId) const;
    QList<const DocTemplate *> all() const;

private:
    std::vector<std::unique_ptr<DocTemplate>> m_templates;
};
