#pragma once

#include <memory>

#include "layout/CExpressionScope.h"
#include "layout/Forward.h"

// A scope of a layout text: the global scope of one layout evaluation and the
// scope of each "{ }" block, with the generator that makes the views, and the
// parser of view definitions such as
//
//   gap = 8;
//   CDialog(width: 300, placement: place_row, spacing: gap) { CPushButton(); }
//
// Grammar (the statements and named parameters are the expression
// evaluator's):
//
//   LayoutText              = ViewStatementSequence, then only white space
//   ViewStatementSequence   = { ViewStatement }
//   ViewStatement           = StepCall | AlignCentersCall | Assignment | ViewDefinition
//   ViewDefinition          = ViewClassDecl ( ";" | "{" ViewStatementSequence "}" )
//   ViewClassDecl           = Ident "(" [ NamedParameter { "," NamedParameter } ] ")"
//
// Exactly one view definition stands at the top level. Each block runs in a
// scope of its own; each view's parameters are defined in a scope of their
// own whose parent is the scope where the view statement stands, so they see
// every enclosing level and the parameters before them. A view's proxy is
// made (and the generator's Calculate runs) as soon as its declaration has
// been read; the views are created only once the whole text has been read
// and laid out.
class CExpressViewScope : public CExpressionScope {
public:
    // A scope with its own string store. Without a generator of its own it
    // takes its parent's, which must then be a view scope with one.
    CExpressViewScope(CExpressionScope const* parent, CGenerator* generator, CClientFunctions* clientFunctions,
                      CParseObserver* observer);
    ~CExpressViewScope() override;

    // Made and initialised; the language's constants are defined when
    // defineConstants is not 0.
    static std::unique_ptr<CExpressViewScope> Make(CExpressionScope const* parent, CGenerator* generator,
                                                   CClientFunctions* clientFunctions, CParseObserver* observer,
                                                   long defineConstants);
    // Turns both modes on and, when asked, defines the constants "true",
    // "false", "align_fill" ... "place_offscreen".
    void IExpressViewScope(bool defineConstants);

    CGenerator* GetGenerator() const { return mGenerator; }

    // Parses the layout text, lays it out and has the generator create the
    // views; returns the root view, or the generator's result when it set one.
    // Nothing is created unless the whole text is well formed.
    private_token* EvaluateViewDefinition(char const* definition);

    // Recognisers of the grammar above. The enclosing proxy is null at the
    // top level.
    bool IsViewStatementSequence(char const** text, AViewProxyList* proxies, AViewProxy const& enclosing);
    bool IsViewStatement(char const** text, AViewProxy* proxy, AViewProxy const& enclosing);
    bool IsViewDefinition(char const** text, AViewProxy* proxy, AViewProxy const& enclosing);
    bool IsViewClassDecl(char const** text, AViewProxy* proxy, AViewProxy const& enclosing);
    // A block: "{" ViewStatementSequence "}", its proxies appended to the list.
    bool IsViewStatementList(char const** text, AViewProxyList* proxies, AViewProxy const& enclosing);

private:
    CGenerator* mGenerator;
};
