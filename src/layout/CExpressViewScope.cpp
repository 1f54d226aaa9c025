/*
 * Turns a layout text into a tree of view proxies and has the root view made from it.
 * EvaluateViewDefinition starts the recognisers, which recurse from sequence to statement to view
 * definition to block and back to sequence. They read with a local position and hand it to Matched
 * on success, so after a failure the caller can try another rule from the same place. Variables
 * reach inner levels through the parent scopes, while alignment defaults and the offscreen flag
 * travel down through the enclosing proxy.
 */
#include "layout/CExpressViewScope.h"

#include <stdexcept>
#include <string>

#include "layout/CGenerator.h"
#include "layout/DravonCViewProxy.h"
#include "layout/LyxaKeywords.h"

namespace {

// An explicit generator wins and the parent is then not looked at. Otherwise a null parent, or one
// that is a plain expression scope, fails the cast and throws, so a constructed view scope holds a
// non-null generator.
CGenerator* GeneratorOf(CExpressionScope const* parent, CGenerator* generator)
{
    if (generator)
        return generator;
    auto const* viewParent = dynamic_cast<CExpressViewScope const*>(parent);
    if (!viewParent)
        throw std::logic_error("Warning! (viewParentScope)");
    if (!viewParent->GetGenerator())
        throw std::logic_error("Warning! (fGenerator)");
    return viewParent->GetGenerator();
}

} // namespace

CExpressViewScope::CExpressViewScope(CExpressionScope const* parent, CGenerator* generator,
                                     CClientFunctions* clientFunctions, CParseObserver* observer)
    : CExpressionScope(parent, clientFunctions, nullptr, observer), mGenerator(GeneratorOf(parent, generator))
{
}

CExpressViewScope::~CExpressViewScope() = default;

std::unique_ptr<CExpressViewScope> CExpressViewScope::Make(CExpressionScope const* parent, CGenerator* generator,
                                                           CClientFunctions* clientFunctions,
                                                           CParseObserver* observer, long defineConstants)
{
    auto scope = std::make_unique<CExpressViewScope>(parent, generator, clientFunctions, observer);
    scope->IExpressViewScope(defineConstants != 0);
    return scope;
}

void CExpressViewScope::IExpressViewScope(bool defineConstants)
{
    IExpressionScope();
    SetBooleanMode(true);
    SetInFunctionMode(true);
    if (!defineConstants)
        return;
    // Holds the address of each keyword pointer, which is read only when the loop defines the
    // variable. Values repeat across groups on purpose: left and top are both 4, because
    // horizontal and vertical alignment are separate parameters.
    struct Constant {
        char const* const* name;
        int value;
    } const constants[] = {
        {&kTrueString, 1},           {&kFalseString, 0},           {&kAlignFillString, 1},
        {&kAlignCenterString, 2},    {&kAlignProportionalString, 3}, {&kAlignLeftString, 4},
        {&kAlignRightString, 5},     {&kAlignTopString, 4},        {&kAlignBottomString, 5},
        {&kFrameNoneString, 0},      {&kFrameBevelString, 1},      {&kFrameRectangleString, 2},
        {&kPlaceColumnString, 0},    {&kPlaceRowString, 1},        {&kPlaceOffscreenString, 2},
    };
    for (Constant const& constant : constants)
        SetVariable(*constant.name, constant.value);
}

private_token* CExpressViewScope::EvaluateViewDefinition(char const* definition)
{
    if (!definition)
        throw std::logic_error("Warning! (definition != NULL)");
    // The proxies made so far go with the list, also when something throws.
    AViewProxyList viewProxyList;
    char const* p = definition;
    // The result needs no test: the sequence stops quietly at the first statement it can't read,
    // and the check for leftover text below catches that. The null proxy marks the top level.
    IsViewStatementSequence(&p, &viewProxyList, AViewProxy());
    p = SkipWhite(p);
    CallObserverForUnit(kUnit_LayoutText, definition, p);
    if (*p != '\0')
        throw std::logic_error("Warning! (*definition == 0)");
    // Assignments and calls add no proxy, so "gap = 8; A();" counts as one, while "A(); B();"
    // counts as two and throws.
    if (viewProxyList.size() != 1)
        throw std::logic_error("Warning! (viewProxyList->size() == 1)");
    return DravonCViewProxy::MakeView(mGenerator, viewProxyList.front().get());
}

bool CExpressViewScope::IsViewStatementSequence(char const** text, AViewProxyList* proxies,
                                                AViewProxy const& enclosing)
{
    char const* p = *text;
    for (;;) {
        AViewProxy proxy;
        if (!IsViewStatement(&p, &proxy, enclosing))
            break;
        if (proxy)
            proxies->push_back(std::move(proxy));
    }
    return Matched(text, p, kUnit_ViewStatementSequence);
}

bool CExpressViewScope::IsViewStatement(char const** text, AViewProxy* proxy, AViewProxy const& enclosing)
{
    char const* p = *text;
    // The order matters only through the failures: a rule that fails leaves p where it was, so the
    // next one starts at the same character. Only the view definition sets the proxy.
    if (!IsProcedureCall(&p) && !IsAssignment(&p) && !IsViewDefinition(&p, proxy, enclosing))
        return false;
    return Matched(text, p, kUnit_ViewStatement);
}

bool CExpressViewScope::IsViewDefinition(char const** text, AViewProxy* proxy, AViewProxy const& enclosing)
{
    // Blocks lead back here, so this guard is what bounds the recursion of nested views.
    NestingGuard const guard;
    if (!guard.Entered())
        return false;
    char const* p = *text;
    AViewProxy made;
    if (!IsViewClassDecl(&p, &made, enclosing))
        return false;
    // The declaration's own proxy is passed as the enclosing one for its block. It reaches the
    // caller only after ";" or a complete block, so a failure drops it together with its children.
    if (!MatchString(&p, ";") && !IsViewStatementList(&p, &made->children, made))
        return false;
    *proxy = std::move(made);
    return Matched(text, p, kUnit_ViewDefinition);
}

bool CExpressViewScope::IsViewClassDecl(char const** text, AViewProxy* proxy, AViewProxy const& enclosing)
{
    char const* p = *text;
    char const* className = nullptr;
    unsigned long length = 0;
    if (!IsIdent(&p, &className, &length) || !MatchString(&p, "("))
        return false;
    std::unique_ptr<CExpressionScope> parameters = CExpressionScope::Make(this, nullptr, nullptr, GetObserver());
    // The parameter list is optional. A separate position keeps p behind "(" when there is none,
    // and ")" is then tried there.
    char const* q = p;
    if (parameters->IsNamedParameterList(&q))
        p = q;
    if (!MatchString(&p, ")"))
        return false;
    // The identifier is a span inside the layout text without a terminator, hence the copy for
    // c_str().
    std::string const name(className, length);

    int defaultHorizontal = 0;
    int defaultVertical = 0;
    bool offscreen = false;
    if (enclosing) {
        defaultHorizontal = enclosing->child_horizontal;
        defaultVertical = enclosing->child_vertical;
        offscreen = enclosing->offscreen;
    }
    int placement = 0;
    // The lookup also walks the parents, so a placement variable set in an outer scope counts too.
    // Offscreen is never switched off again: a child of an offscreen view stays offscreen whatever
    // its own placement.
    if (parameters->GetVariable(kPlacementString, &placement) && placement == 2)
        offscreen = true;

    *proxy = DravonCViewProxy::Make(mGenerator, name.c_str(), parameters.get(), enclosing.get(), defaultHorizontal,
                                    defaultVertical, offscreen);
    return Matched(text, p, kUnit_ViewClassDecl);
}

bool CExpressViewScope::IsViewStatementList(char const** text, AViewProxyList* proxies, AViewProxy const& enclosing)
{
    char const* p = *text;
    if (!MatchString(&p, "{"))
        return false;
    AViewProxyList children;
    {
        // The block's parent is this scope, so the constants are found there and need no second
        // definition. The observer is passed on by hand because scopes don't inherit it.
        std::unique_ptr<CExpressViewScope> block = Make(this, nullptr, nullptr, GetObserver(), 0);
        block->IsViewStatementSequence(&p, &children, enclosing);
    }
    if (!MatchString(&p, "}"))
        return false;
    // Appended only after "}" has matched, so a broken block leaves the caller's list as it was.
    for (AViewProxy& child : children)
        proxies->push_back(std::move(child));
    return Matched(text, p, kUnit_Block);
}
