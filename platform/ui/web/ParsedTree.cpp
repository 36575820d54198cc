/*
 * Raises a PageShape to what gumbo actually builds from the page, and gathers the page's style
 * attributes on the way. raise parses once, then walks every element and template node with an
 * explicit stack. It counts those below the implied html and head or body levels into a local
 * shape, then keeps the larger of each count with the caller's shape, depth by depth as well.
 * collectStyle runs for each node visited and records where a style attribute's original text lies
 * in the page.
 */
#include "platform/ui/web/ParsedTree.h"

#include <gumbo.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace ui::web {

namespace {

void collectStyle(std::string_view html, const GumboElement& element,
                  std::vector<ParsedTree::StyleAttribute>& styles) {
    for (unsigned i = 0; i < element.attributes.length; ++i) {
        auto* attribute = static_cast<const GumboAttribute*>(element.attributes.data[i]);
        if (std::string_view(attribute->name) != "style")
            continue;
        ParsedTree::StyleAttribute style{attribute->value};
        const char* text = attribute->original_value.data;
        std::size_t size = attribute->original_value.length;
        // The position is kept only when the parser's text lies wholly inside the page buffer. The
        // comparison is written as a subtraction so that text + size is never formed. Otherwise at
        // and size stay 0.
        if (text >= html.data() && size > 0 && size <= html.size() &&
            std::size_t(text - html.data()) <= html.size() - size) {
            style.at = std::size_t(text - html.data());
            style.size = size;
        }
        styles.push_back(std::move(style));
    }
}

}  // namespace

void ParsedTree::raise(std::string_view html, PageShape& shape,
                       std::vector<StyleAttribute>& styles) {
    GumboOutput* output = gumbo_parse_with_options(&kGumboDefaultOptions, html.data(), html.size());
    if (!output)
        return;
    PageShape tree;
    // Depth first without recursion: the tree may be deeper than any stack.
    std::vector<std::pair<const GumboNode*, std::size_t>> stack{{output->document, 0}};
    while (!stack.empty()) {
        auto [node, level] = stack.back();
        stack.pop_back();
        const GumboVector* children = nullptr;
        if (node->type == GUMBO_NODE_ELEMENT || node->type == GUMBO_NODE_TEMPLATE) {
            children = &node->v.element.children;
            collectStyle(html, node->v.element, styles);
        } else if (node->type == GUMBO_NODE_DOCUMENT)
            children = &node->v.document.children;
        if (!children)
            continue;
        std::size_t family = 0;
        for (unsigned i = 0; i < children->length; ++i) {
            auto* child = static_cast<const GumboNode*>(children->data[i]);
            if (child->type != GUMBO_NODE_ELEMENT && child->type != GUMBO_NODE_TEMPLATE)
                continue;
            ++family;
            std::size_t depth = level + 1;  // the document's own is 0
            // For example, a child of body has level 2 and so depth 3. It counts as depth 1 and
            // lands in atDepth[0]; html at 1 and head or body at 2 are not counted.
            if (depth > kImpliedLevels) {
                ++tree.elements;
                tree.depth = std::max(tree.depth, depth - kImpliedLevels);
                if (tree.atDepth.size() < depth - kImpliedLevels)
                    tree.atDepth.resize(depth - kImpliedLevels);
                ++tree.atDepth[depth - kImpliedLevels - 1];
            }
            stack.emplace_back(child, depth);
        }
        // Only families of head, body and deeper are measured; the children of the document and of
        // html are left out.
        if (level >= kImpliedLevels)
            tree.widestFamily = std::max(tree.widestFamily, family);
    }
    gumbo_destroy_output(&kGumboDefaultOptions, output);
    // Each figure only grows: the tag scan's own counts stay where they are larger.
    shape.elements = std::max(shape.elements, tree.elements);
    shape.depth = std::max(shape.depth, tree.depth);
    shape.widestFamily = std::max(shape.widestFamily, tree.widestFamily);
    if (shape.atDepth.size() < tree.atDepth.size())
        shape.atDepth.resize(tree.atDepth.size());
    for (std::size_t d = 0; d < tree.atDepth.size(); ++d)
        shape.atDepth[d] = std::max(shape.atDepth[d], tree.atDepth[d]);
}

}  // namespace ui::web
