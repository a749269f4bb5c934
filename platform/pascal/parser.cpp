/*
 * Recursive-descent parser that turns Pascal program or unit source into a tree of Node objects
 * built with build<NK::...>, with each node keeping its children in kids. tok_ always holds the
 * current token and peekNext buffers at most one more, which next() takes before asking the lexer
 * again. Each syntax or lexer error is thrown at once as a CompileError carrying a row and column,
 * so no partial tree is returned. parseFile, parseHeadingText and parseTypeText are the entry
 * points. ParseOptions can allow units, a body without "begin", and a source that ends without
 * "end" or ".".
 */
#include "platform/pascal/parser.h"

namespace pascal {

namespace {

// Binary operator precedence: higher binds tighter. 0: not a binary operator.
int precedence(Tok t) {
    // Three levels: relations, including in and is, at 1; additive operators with or and xor at 2;
    // multiplicative operators with and, shl, shr and as at 3. parseBinary uses these to group
    // operators, so "a or b = c" parses as "(a or b) = c", because or binds tighter than "=".
    switch (t) {
    case Tok::Eq:
    case Tok::Ne:
    case Tok::Lt:
    case Tok::Le:
    case Tok::Gt:
    case Tok::Ge:
    case Tok::KwIn:
    case Tok::KwIs:
        return 1;
    case Tok::Plus:
    case Tok::Minus:
    case Tok::KwOr:
    case Tok::KwXor:
        return 2;
    case Tok::Star:
    case Tok::Slash:
    case Tok::KwDiv:
    case Tok::KwMod:
    case Tok::KwAnd:
    case Tok::KwShl:
    case Tok::KwShr:
    case Tok::KwAs:
        return 3;
    default:
        return 0;
    }
}

} // namespace

// next() loads the first token here, so every parse method can start by reading tok_ without first
// calling next().
Parser::Parser(std::string_view src, NodeArena& arena, ParseOptions opts)
    : lex_(src), arena_(arena), opts_(opts) {
    next();
}

void Parser::error(const std::string& msg) {
    error(msg, tok_);
}

// Each error path ends in this throw, so code after an error call such as expected() never runs.
// The default branches of parseStatement and parsePrimary rely on this.
void Parser::error(const std::string& msg, const Token& at) {
    throw CompileError{msg, at.row, at.col};
}

void Parser::expected(const char* what) {
    error(std::string(what) + " expected");
}

// A buffered peek token must be taken before the lexer is asked again, or the peeked token would
// be skipped.
void Parser::next() {
    if (hasPeek_) {
        tok_ = std::move(peekTok_);
        hasPeek_ = false;
    } else {
        tok_ = lex_.next();
    }
    // The lexer reports a failure as an Eof token together with a non-empty error text. Turning it
    // into a CompileError here, at the lexer's own position, keeps a bad token from looking like a
    // normal end of input.
    if (tok_.kind == Tok::Eof && !lex_.error().empty())
        throw CompileError{lex_.error(), lex_.errRow(), lex_.errCol()};
}

// One token of lookahead, used where the current token alone cannot pick the rule: a record
// constant or a list, "array of" or "array [", and a type name or a subrange. Repeated calls
// return the same buffered token until next() consumes it.
const Token& Parser::peekNext() {
    if (!hasPeek_) {
        peekTok_ = lex_.next();
        hasPeek_ = true;
        if (peekTok_.kind == Tok::Eof && !lex_.error().empty())
            throw CompileError{lex_.error(), lex_.errRow(), lex_.errCol()};
    }
    return peekTok_;
}

// The token is consumed only on a match, so a caller can test for optional syntax and fall through
// without losing anything.
bool Parser::accept(Tok k) {
    if (tok_.kind != k) return false;
    next();
    return true;
}

void Parser::expect(Tok k) {
    if (tok_.kind != k) expected(tokenText(k));
    next();
}

Token Parser::expectIdent() {
    if (tok_.kind != Tok::Ident) expected("Identifier");
    Token t = tok_;
    next();
    return t;
}

void Parser::skipSemicolons() {
    while (accept(Tok::Semi)) {
    }
}

// file := program | unit
Node* Parser::parseFile() {
    // "unit" is only accepted when the options allow it. Any other first token, including
    // "program" or a declaration keyword, goes to parseProgram.
    if (tok_.kind == Tok::KwUnit) {
        if (!opts_.allowUnit) error("Units are not allowed here");
        return parseUnit();
    }
    return parseProgram();
}

// program := ["program" ident ";"] [uses] declarations [compound] "."
Node* Parser::parseProgram() {
    Node* block = build<NK::Block>();
    // The "program" heading is optional. Its name is only stored on the block and plays no other
    // part in parsing.
    if (accept(Tok::KwProgram)) {
        Token n = expectIdent();
        block->name = n.text;
        expect(Tok::Semi);
    }
    parseDeclarations(block, false);
    Node* body = nullptr;
    // Four outcomes: a "begin" compound; a bare "end" when allowNoBegin gives an empty body and
    // consumes the "end"; end of input when allowNoEnd gives an empty body and returns without a
    // "."; anything else is an error. In every case the body is pushed last, after the
    // declarations.
    if (tok_.kind == Tok::KwBegin) {
        body = parseCompound();
    } else if (tok_.kind == Tok::KwEnd && opts_.allowNoBegin) {
        body = build<NK::Compound>();
        next();
    } else if (tok_.kind == Tok::Eof && opts_.allowNoEnd) {
        body = build<NK::Compound>();
        block->kids.push_back(body);
        return block;
    } else {
        expected(tokenText(Tok::KwBegin));
    }
    block->kids.push_back(body);
    // With allowNoEnd the closing "." is optional only when input ends right after the body.
    if (tok_.kind == Tok::Eof && opts_.allowNoEnd) return block;
    expect(Tok::Dot);
    return block;
}

// unit := "unit" ident ";" ["interface"] [uses] declarations ["implementation" [uses]
//         declarations] ["initialization" stmts | "begin" stmts] "end" "."
Node* Parser::parseUnit() {
    // Checks "interface" and "implementation" sections, then an optional initialization part
    // ("initialization" or "begin") and an optional finalization part.
    isUnit_ = true;
    auto block = build<NK::Block>();
    block.markUnit();
    // Consumes the "unit" keyword, which parseFile has already seen.
    next();
    Token n = expectIdent();
    block->name = n.text;
    block->key = n.key;
    expect(Tok::Semi);
    // "interface" is optional. The declarations after it are parsed in interface mode, so a
    // routine heading alone declares the routine ahead.
    accept(Tok::KwInterface);
    parseDeclarations(block, true);
    if (accept(Tok::KwImplementation)) parseDeclarations(block, false);
    Node* body = build<NK::Compound>();
    Node* fin = nullptr;
    // The initialization statements stop at "end" or "finalization". The body node is pushed even
    // when neither keyword is present, so a unit's kids always end with its initialization
    // compound.
    if (tok_.kind == Tok::KwInitialization || tok_.kind == Tok::KwBegin) {
        next();
        parseStatementList(body, Tok::KwEnd, Tok::KwFinalization);
    }
    if (accept(Tok::KwFinalization)) {
        fin = build<NK::Compound>();
        parseStatementList(fin, Tok::KwEnd);
    }
    // A missing "end" is tolerated only at end of input with allowNoEnd. finishUnit then handles
    // the "." in the same way.
    if (tok_.kind == Tok::KwEnd) {
        next();
    } else if (!(tok_.kind == Tok::Eof && opts_.allowNoEnd)) {
        expected(tokenText(Tok::KwEnd));
    }
    // kids: declarations..., initialization, [finalization]
    block->kids.push_back(body);
    if (fin) block.setFinalization(fin);
    return finishUnit(block);
}

Node* Parser::finishUnit(Node* block) {
    if (tok_.kind == Tok::Eof && opts_.allowNoEnd) return block;
    expect(Tok::Dot);
    return block;
}

// uses := "uses" ident {"," ident} ";"
Node* Parser::parseUses() {
    Node* u = build<NK::Uses>();
    next();
    for (;;) {
        Token id = tok_;
        // A unit name may also be a string literal. Its key is then the uppercased text, because
        // the lexer only supplies a key for identifiers.
        if (tok_.kind != Tok::Ident && tok_.kind != Tok::StrLit) expected("Identifier");
        next();
        Node* n = build<NK::UnitName>(id);
        n->name = id.text;
        n->key = id.kind == Tok::Ident ? id.key : upperAscii(id.text);
        u->kids.push_back(n);
        if (!accept(Tok::Comma)) break;
    }
    expect(Tok::Semi);
    return u;
}

// declarations := { uses | const-section | type-section | var-section | routine }
void Parser::parseDeclarations(Node* block, bool inUnitInterface) {
    // Keeps reading sections and routines until a token starts none of them. That token, normally
    // "begin", "implementation" or "end", is left in tok_ for the caller.
    for (;;) {
        switch (tok_.kind) {
        case Tok::KwUses:
            block->kids.push_back(parseUses());
            break;
        case Tok::KwConst:
            parseConstSection(block);
            break;
        case Tok::KwType:
            parseTypeSection(block);
            break;
        case Tok::KwVar:
            parseVarSection(block);
            break;
        case Tok::KwProcedure:
        case Tok::KwFunction: {
            if (inUnitInterface) {
                // In an interface section a heading alone declares the routine ahead.
                auto r = build<NK::DeclRoutine>();
                Node* h = parseHeading(false);
                r->kids.push_back(h);
                r->name = h->name;
                r->key = h->key;
                expect(Tok::Semi);
                // An interface heading may carry "forward;", which is consumed and changes
                // nothing: without a body the routine is marked forward below anyway.
                if (tok_.kind == Tok::KwForward) {
                    next();
                    expect(Tok::Semi);
                }
                // "external" must be followed by a string literal. The literal is read with
                // parseExpr, so a longer expression starting with the string is also accepted.
                if (tok_.kind == Tok::KwExternal) {
                    Token at = tok_;
                    next();
                    if (tok_.kind != Tok::StrLit) expected(tokenText(Tok::StrLit));
                    r.setExternal(parseExpr());
                    expect(Tok::Semi);
                    block->kids.push_back(r);
                    break;
                }
                // Delphi units declare in the interface and define in the
                // implementation; a body directly after the heading is accepted
                // too (script units without sections).
                if (tok_.kind == Tok::KwBegin || tok_.kind == Tok::KwVar ||
                    tok_.kind == Tok::KwConst || tok_.kind == Tok::KwType) {
                    Node* body = parseBlock(false);
                    r->kids.push_back(body);
                    expect(Tok::Semi);
                } else {
                    r.markForward();
                }
                block->kids.push_back(r);
            } else {
                block->kids.push_back(parseRoutine());
            }
            break;
        }
        default:
            return;
        }
    }
}

// const-section := "const" { ident [":" type] "=" expr ";" }
void Parser::parseConstSection(Node* block) {
    next();
    // The section continues as long as the next token is an identifier. The first entry is
    // required because expectIdent runs before the loop test.
    do {
        Token id = expectIdent();
        Node* c = build<NK::DeclConst>(id);
        c->name = id.text;
        c->key = id.key;
        Node* ty = nullptr;
        if (accept(Tok::Colon)) ty = parseType();
        expect(Tok::Eq);
        // Only a typed constant whose value starts with "(" goes to parseConstList. Array types
        // force the list form, so "(5)" gives a one-element array rather than the number 5. The
        // kids are always {value, type}, and type is null when untyped.
        Node* v =
            ty && tok_.kind == Tok::LParen ? parseConstList(ty->kind == NK::TArray) : parseExpr();
        c->kids = {v, ty};
        expect(Tok::Semi);
        block->kids.push_back(c);
    } while (tok_.kind == Tok::Ident);
}

// const-list := "(" (const-list | expr) {"," (const-list | expr)} ")"
// The value of a typed array constant; a single parenthesized expression
// (no comma) is an ordinary expression unless the type is an array.
Node* Parser::parseConstList(bool forceList) {
    DepthGuard guard(*this);
    Token open = tok_;
    next();
    // An identifier followed by ":" right after "(" can only start a record constant field such as
    // "(X: 1; Y: 2)". A list item would be followed by "," or an operator instead.
    if (tok_.kind == Tok::Ident && peekNext().kind == Tok::Colon) {
        // A record constant: "(" field ":" value {";" field ":" value} [";"] ")"
        auto rec = build<NK::SetCons>(open);
        rec.markRecordConstant();
        // A field value that starts with "(" is parsed recursively, so nested records and arrays
        // work. A ";" after the last field is allowed before ")".
        while (tok_.kind == Tok::Ident) {
            Token id = tok_;
            next();
            expect(Tok::Colon);
            Node* f = build<NK::Name>(id);
            f->name = id.text;
            f->key = id.key;
            f->kids.push_back(tok_.kind == Tok::LParen ? parseConstList(false) : parseExpr());
            rec->kids.push_back(f);
            if (!accept(Tok::Semi)) break;
        }
        expect(Tok::RParen);
        return rec;
    }
    std::vector<Node*> items;
    bool comma = false;
    for (;;) {
        // Nested "(" items recurse, so "((1,2),(3,4))" gives a list of two SetCons lists. The loop
        // always pushes at least one item, so items[0] exists below.
        items.push_back(tok_.kind == Tok::LParen ? parseConstList(false) : parseExpr());
        if (!accept(Tok::Comma)) break;
        comma = true;
    }
    expect(Tok::RParen);
    // A single item with no comma, not forced and not itself a list was really a parenthesized
    // expression. The parse goes on with its designator tail and any arithmetic operators after
    // it.
    if (!comma && !forceList && items[0]->kind != NK::SetCons) {
        // "(expr)" followed by more of an expression
        Node* e = parseDesignatorTail(items[0]);
        for (;;) {
            int p = 0;
            switch (tok_.kind) {
            case Tok::Plus:
            case Tok::Minus:
            case Tok::Star:
            case Tok::Slash:
            case Tok::KwDiv:
            case Tok::KwMod:
            case Tok::KwAnd:
            case Tok::KwOr:
            case Tok::KwXor:
            case Tok::KwShl:
            case Tok::KwShr:
                p = 1;
                break;
            default:
                break;
            }
            // Only arithmetic and bitwise operators continue the value. Each right side is parsed
            // with parseBinary(2), so relational operators do not reach it.
            if (!p) return e;
            Node* b = build<NK::Binary>();
            b->op = tok_.kind;
            next();
            b->kids = {e, parseBinary(2)};
            e = b;
        }
    }
    // The SetCons node is reused for typed-constant lists and marked as an array constant, so
    // later passes can tell it from a set constructor.
    auto list = build<NK::SetCons>(open);
    list.markArrayConstant();
    list->kids = items;
    return list;
}

// type-section := "type" { ident "=" type ";" }
void Parser::parseTypeSection(Node* block) {
    next();
    do {
        Token id = expectIdent();
        Node* d = build<NK::DeclType>(id);
        d->name = id.text;
        d->key = id.key;
        expect(Tok::Eq);
        d->kids.push_back(parseType());
        expect(Tok::Semi);
        block->kids.push_back(d);
    } while (tok_.kind == Tok::Ident);
}

// var-section := "var" { ident {"," ident} ":" type ["=" expr] ";" }
void Parser::parseVarSection(Node* block) {
    next();
    do {
        // One DeclVar holds every name that shares the type, so "var a, b: Integer = 0;" gives two
        // Name kids with one type and one initializer.
        auto d = build<NK::DeclVar>();
        for (;;) {
            Token id = expectIdent();
            Node* n = build<NK::Name>(id);
            n->name = id.text;
            n->key = id.key;
            d->kids.push_back(n);
            if (!accept(Tok::Comma)) break;
        }
        expect(Tok::Colon);
        Node* ty = parseType();
        Node* init = nullptr;
        if (accept(Tok::Eq)) init = parseExpr();
        d.setTypeAndInit(ty, init); // init may be null
        expect(Tok::Semi);
        block->kids.push_back(d);
    } while (tok_.kind == Tok::Ident);
}

// routine := heading ";" ( "forward" ";" | "external" expr ";" | block ";" )
Node* Parser::parseRoutine() {
    // A heading followed by ";" and then one of: "forward;", which marks the routine forward;
    // "external" with a string and ";"; or a block with its own declarations and a "begin...end"
    // body followed by ";".
    DepthGuard guard(*this);
    auto r = build<NK::DeclRoutine>();
    Node* h = parseHeading(false);
    r->kids.push_back(h);
    r->name = h->name;
    r->key = h->key;
    expect(Tok::Semi);
    if (accept(Tok::KwForward)) {
        r.markForward();
        expect(Tok::Semi);
        return r;
    }
    if (tok_.kind == Tok::KwExternal) {
        next();
        if (tok_.kind != Tok::StrLit) expected(tokenText(Tok::StrLit));
        r.setExternal(parseExpr());
        expect(Tok::Semi);
        return r;
    }
    Node* body = parseBlock(false);
    r->kids.push_back(body);
    expect(Tok::Semi);
    return r;
}

// heading := ("procedure" | "function" | "constructor") ident ["(" params ")"] [":" type]
Node* Parser::parseHeading(bool allowConstructor) {
    auto h = build<NK::Heading>();
    // "constructor" is accepted only when the caller allows it. The parsers of this file always
    // pass false, while parseHeadingText passes its own argument.
    if (tok_.kind == Tok::KwFunction)
        h->op = Tok::KwFunction;
    else if (tok_.kind == Tok::KwProcedure)
        h->op = Tok::KwProcedure;
    else if (tok_.kind == Tok::KwConstructor && allowConstructor)
        h->op = Tok::KwConstructor;
    else
        expected("'PROCEDURE' or 'FUNCTION'");
    next();
    Token id = expectIdent();
    h->name = id.text;
    h->key = id.key;
    // The heading takes the position of the routine's name, not of the keyword, so diagnostics
    // point at the name.
    h->row = id.row;
    h->col = id.col;
    // "()" with nothing inside is accepted and gives no parameter groups.
    if (accept(Tok::LParen)) {
        if (tok_.kind != Tok::RParen) parseParams(h);
        expect(Tok::RParen);
    }
    // Only a function needs ": type". The result goes through parseParamType, so an open "array of
    // T" result is accepted too.
    if (h->op == Tok::KwFunction) {
        expect(Tok::Colon);
        h.setResultType(parseParamType());
    }
    return h;
}

// params := group {";" group};  group := ["const"|"var"|"out"] ident {"," ident}
//           [":" param-type ["=" expr]]
void Parser::parseParams(Node* heading) {
    // Each group keeps its modifier in op; op is unset when there is none. A group without a type
    // is allowed only with var, const or out. A default value can only follow a type.
    for (;;) {
        auto g = build<NK::ParamGroup>();
        if (accept(Tok::KwConst))
            g->op = Tok::KwConst;
        else if (accept(Tok::KwVar))
            g->op = Tok::KwVar;
        else if (accept(Tok::KwOut))
            g->op = Tok::KwOut;
        std::vector<Node*> names;
        for (;;) {
            Token id = expectIdent();
            Node* n = build<NK::Name>(id);
            n->name = id.text;
            n->key = id.key;
            names.push_back(n);
            if (!accept(Tok::Comma)) break;
        }
        Node* ty = nullptr;
        Node* def = nullptr;
        if (accept(Tok::Colon)) {
            ty = parseParamType();
            if (accept(Tok::Eq)) def = parseExpr();
        } else if (g->op != Tok::KwVar && g->op != Tok::KwConst && g->op != Tok::KwOut) {
            expected(tokenText(Tok::Colon));
        }
        g.setGroup(names, ty, def);
        heading->kids.push_back(g);
        if (!accept(Tok::Semi)) break;
        // After a ";", a ")" ends the list instead of starting another group. This is what lets
        // "(a: Integer;)" parse.
        if (tok_.kind == Tok::RParen) break; // tolerated trailing ";"
    }
}

// param-type := "array" "of" ("const" | type) | type
Node* Parser::parseParamType() {
    // peekNext separates "array of" (an open array parameter) from "array [" (a static array
    // type). The static array form is left to parseType.
    if (tok_.kind == Tok::KwArray && peekNext().kind == Tok::KwOf) {
        auto a = build<NK::TArray>();
        next();
        next();
        a.markOpen();
        // "array of const" ends here with no element-type child. Otherwise the element type is
        // parsed again with parseParamType.
        if (accept(Tok::KwConst)) {
            a.markArrayOfConst();
            return a;
        }
        a->kids.push_back(parseParamType());
        return a;
    }
    return parseType();
}

// type := name | "string" | "(" ident {"," ident} ")" | expr ".." expr
//       | "set" "of" type | "array" ["[" range {"," range} "]"] "of" type
//       | "record" fields "end" | proc-type | "class" "of" name | "^" name
Node* Parser::parseType() {
    DepthGuard guard(*this);
    switch (tok_.kind) {
    case Tok::Caret: {
        Node* p = build<NK::TPointer>();
        next();
        // "^string" is accepted next to "^Name". Any other pointee must be a plain identifier.
        if (tok_.kind == Tok::KwString) {
            p->kids.push_back(build<NK::TString>());
            next();
            return p;
        }
        Token id = expectIdent();
        Node* tn = build<NK::TName>(id);
        tn->name = id.text;
        tn->key = id.key;
        p->kids.push_back(tn);
        return p;
    }
    case Tok::KwString: {
        Node* n = build<NK::TString>();
        next();
        // The length in "string[N]" is parsed and dropped, so a short string gives the same
        // TString node as "string".
        if (accept(Tok::LBrack)) { // string[N]: a short string, held as string
            parseExpr();
            expect(Tok::RBrack);
        }
        return n;
    }
    case Tok::LParen: {
        Node* e = build<NK::TEnum>();
        next();
        for (;;) {
            Token id = expectIdent();
            Node* n = build<NK::Name>(id);
            n->name = id.text;
            n->key = id.key;
            e->kids.push_back(n);
            if (!accept(Tok::Comma)) break;
        }
        expect(Tok::RParen);
        return e;
    }
    case Tok::KwSet: {
        Node* s = build<NK::TSet>();
        next();
        expect(Tok::KwOf);
        s->kids.push_back(parseType());
        return s;
    }
    case Tok::KwArray: {
        auto a = build<NK::TArray>();
        next();
        if (accept(Tok::LBrack)) {
            for (;;) {
                // A range or an ordinal type name.
                Node* lo = parseExpr();
                if (accept(Tok::DotDot)) {
                    Node* r = build<NK::TSubrange>();
                    r->kids = {lo, parseExpr()};
                    a->kids.push_back(r);
                } else {
                    Node* tn = build<NK::TName>();
                    if (lo->kind != NK::Name) error("Invalid array bounds");
                    tn->name = lo->name;
                    tn->key = lo->key;
                    tn->row = lo->row;
                    tn->col = lo->col;
                    a->kids.push_back(tn);
                }
                if (!accept(Tok::Comma)) break;
            }
            expect(Tok::RBrack);
        }
        expect(Tok::KwOf);
        // The "array of const" form is only accepted when closeIndexes() gives 0, that is, with no
        // bracketed index list.
        if (a.closeIndexes() == 0 && tok_.kind == Tok::KwConst) { // "array of const" as a type
            next();
            a.markArrayOfConst();
            return a;
        }
        a->kids.push_back(parseType());
        return a;
    }
    case Tok::KwRecord:
        return parseRecord();
    case Tok::KwProcedure:
    case Tok::KwFunction:
        return parseProcType();
    case Tok::KwClass: {
        Node* c = build<NK::TClassOf>();
        next();
        expect(Tok::KwOf);
        Token id = expectIdent();
        c->name = id.text;
        c->key = id.key;
        return c;
    }
    case Tok::Ident: {
        // A type name, unless a range follows ("lo..hi" with a constant name).
        const Token& nx = peekNext();
        if (nx.kind != Tok::DotDot && nx.kind != Tok::Plus && nx.kind != Tok::Minus &&
            nx.kind != Tok::Star && nx.kind != Tok::LParen) {
            Node* n = build<NK::TName>();
            n->name = tok_.text;
            n->key = tok_.key;
            next();
            return n;
        }
        [[fallthrough]];
    }
    default: {
        // Any other token must begin the low bound of "lo..hi". Without ".." after it, the error
        // asks for a type.
        Node* r = build<NK::TSubrange>();
        Node* lo = parseExpr();
        if (tok_.kind != Tok::DotDot) expected("Type");
        next();
        r->kids = {lo, parseExpr()};
        return r;
    }
    }
}

// record := "record" { ident {"," ident} ":" type ";" } "end"
Node* Parser::parseRecord() {
    Node* r = build<NK::TRecord>();
    next();
    // Field groups run while an identifier starts one. The ";" after the last group is optional,
    // because the loop also stops at a missing ";" and then requires "end".
    while (tok_.kind == Tok::Ident) {
        auto g = build<NK::TFieldGroup>();
        for (;;) {
            Token id = expectIdent();
            Node* n = build<NK::Name>(id);
            n->name = id.text;
            n->key = id.key;
            g->kids.push_back(n);
            if (!accept(Tok::Comma)) break;
        }
        expect(Tok::Colon);
        g.setType(parseType());
        r->kids.push_back(g);
        if (!accept(Tok::Semi)) break;
    }
    expect(Tok::KwEnd);
    return r;
}

// proc-type := ("procedure" | "function") ["(" params ")"] [":" type] ["of" "object"]
Node* Parser::parseProcType() {
    auto p = build<NK::TProc>();
    auto h = build<NK::Heading>();
    h->op = tok_.kind;
    next();
    // A procedural type can appear in standalone declaration text with a routine name after the
    // keyword. That name is skipped, so it is never stored.
    if (tok_.kind == Tok::Ident) next(); // a name in a declaration text is ignored
    if (accept(Tok::LParen)) {
        if (tok_.kind != Tok::RParen) parseParams(h);
        expect(Tok::RParen);
    }
    if (h->op == Tok::KwFunction) {
        expect(Tok::Colon);
        h.setResultType(parseParamType());
    }
    if (accept(Tok::KwOf)) {
        // "object" is not a keyword token, so "of object" is matched as an identifier whose key is
        // "OBJECT".
        if (tok_.kind != Tok::Ident || tok_.key != "OBJECT") expected("'OBJECT'");
        next();
        p.markOfObject();
    }
    p->kids.push_back(h);
    return p;
}

// block := declarations compound
Node* Parser::parseBlock(bool /*main*/) {
    Node* b = build<NK::Block>();
    parseDeclarations(b, false);
    // Declarations come first. A routine body must then start with "begin", or the error asks for
    // it.
    if (tok_.kind != Tok::KwBegin) expected(tokenText(Tok::KwBegin));
    b->kids.push_back(parseCompound());
    return b;
}

// compound := "begin" statements "end"
Node* Parser::parseCompound() {
    Node* c = build<NK::Compound>();
    expect(Tok::KwBegin);
    parseStatementList(c, Tok::KwEnd);
    expect(Tok::KwEnd);
    return c;
}

// statements := statement {";" statement}
void Parser::parseStatementList(Node* list, Tok end1, Tok end2, Tok end3) {
    // Tok::Eof in end2 or end3 means "no second or third terminator". Only end1 can stop the list
    // at end of input. The check at the loop head ends an empty list or one with a trailing ";".
    // The check after each statement lets the last statement end without ";".
    for (;;) {
        if (tok_.kind == end1 || (end2 != Tok::Eof && tok_.kind == end2) ||
            (end3 != Tok::Eof && tok_.kind == end3))
            return;
        Node* s = parseStatement();
        // parseStatement returns an Empty node rather than null for an empty statement. So in
        // "begin a; ; end" both the call and the empty statement are kept as kids.
        if (s) list->kids.push_back(s);
        if (tok_.kind == end1 || (end2 != Tok::Eof && tok_.kind == end2) ||
            (end3 != Tok::Eof && tok_.kind == end3))
            return;
        if (tok_.kind != Tok::Semi) expected(tokenText(Tok::Semi));
        next();
    }
}

// statement := [designator [":=" expr] | compound | if | case | for | while | repeat
//             | with | try | raise]
Node* Parser::parseStatement() {
    DepthGuard guard(*this);
    switch (tok_.kind) {
    case Tok::KwBegin:
        return parseCompound();
    case Tok::KwIf:
        return parseIf();
    case Tok::KwCase:
        return parseCase();
    case Tok::KwFor:
        return parseFor();
    case Tok::KwWhile:
        return parseWhile();
    case Tok::KwRepeat:
        return parseRepeat();
    case Tok::KwWith:
        return parseWith();
    case Tok::KwTry:
        return parseTry();
    case Tok::KwRaise:
        return parseRaise();
    // These tokens can follow a statement, so seeing one here means the statement is empty.
    // Nothing is consumed: "if c then else x" gives an Empty then-branch and leaves "else" for
    // parseIf.
    case Tok::Semi:
    case Tok::KwEnd:
    case Tok::KwUntil:
    case Tok::KwExcept:
    case Tok::KwFinally:
    case Tok::KwElse:
        return build<NK::Empty>();
    case Tok::Ident:
    case Tok::LParen:
    case Tok::At: {
        Token start = tok_;
        // The target or call is parsed as a unary expression, which also covers "@x" and "(expr)"
        // with tails. Only a ":=" after it makes an assignment, and everything else becomes a call
        // statement.
        Node* lhs = parseUnary();
        if (tok_.kind == Tok::Assign) {
            Node* a = build<NK::Assign>(start);
            Token at = tok_;
            next();
            // An assignment takes the position of ":=", while a call statement keeps the position
            // of its first token.
            a->row = at.row;
            a->col = at.col;
            a->kids = {lhs, parseExpr()};
            return a;
        }
        Node* c = build<NK::CallStmt>(start);
        c->kids.push_back(lhs);
        return c;
    }
    default:
        error("Syntax error");
    }
}

// if := "if" expr "then" statement ["else" statement]
Node* Parser::parseIf() {
    Node* n = build<NK::If>();
    next();
    Node* c = parseExpr();
    expect(Tok::KwThen);
    Node* t = parseStatement();
    Node* e = nullptr;
    // The inner parseStatement accepts an "else" first, so in nested ifs an "else" goes with the
    // nearest "if". e is null when there is no else branch.
    if (accept(Tok::KwElse)) e = parseStatement();
    n->kids = {c, t, e};
    return n;
}

// case := "case" expr "of" arm {";" arm} [";"] ["else" statements] "end"
// arm  := label {"," label} ":" statement;  label := expr [".." expr]
Node* Parser::parseCase() {
    auto n = build<NK::Case>();
    next();
    n->kids.push_back(parseExpr());
    expect(Tok::KwOf);
    Node* elseList = nullptr;
    // Arms are read until "end" or "else". Their kids are the selector first and then one CaseArm
    // per arm. The ";" after an arm may be left out only before "end" or "else".
    while (tok_.kind != Tok::KwEnd) {
        if (tok_.kind == Tok::KwElse) {
            next();
            elseList = build<NK::Compound>();
            parseStatementList(elseList, Tok::KwEnd);
            break;
        }
        auto arm = build<NK::CaseArm>();
        for (;;) {
            // Each label is either a value or a Range "lo..hi", and the Range takes the position
            // of lo. "1, 3..5:" gives an arm with two label kids.
            Node* lo = parseExpr();
            if (accept(Tok::DotDot)) {
                Node* r = build<NK::Range>();
                r->row = lo->row;
                r->col = lo->col;
                r->kids = {lo, parseExpr()};
                arm->kids.push_back(r);
            } else {
                arm->kids.push_back(lo);
            }
            if (!accept(Tok::Comma)) break;
        }
        expect(Tok::Colon);
        arm.setStatement(parseStatement());
        n->kids.push_back(arm);
        if (!accept(Tok::Semi)) {
            if (tok_.kind != Tok::KwEnd && tok_.kind != Tok::KwElse) expected(tokenText(Tok::Semi));
        }
    }
    expect(Tok::KwEnd);
    // The else statements, which run up to "end", are attached with setElse and are not among the
    // arms in kids.
    if (elseList) n.setElse(elseList);
    return n;
}

// for := "for" ident ":=" expr ("to" | "downto") expr "do" statement
Node* Parser::parseFor() {
    auto n = build<NK::For>();
    next();
    Token id = expectIdent();
    Node* v = build<NK::Name>(id);
    v->name = id.text;
    v->key = id.key;
    expect(Tok::Assign);
    Node* from = parseExpr();
    // Without "downto", "to" is required. The kids are always {loop variable, from, to, body}.
    if (accept(Tok::KwDownto))
        n.setDownto();
    else
        expect(Tok::KwTo);
    Node* to = parseExpr();
    expect(Tok::KwDo);
    n->kids = {v, from, to, parseStatement()};
    return n;
}

// while := "while" expr "do" statement
Node* Parser::parseWhile() {
    Node* n = build<NK::While>();
    next();
    Node* c = parseExpr();
    expect(Tok::KwDo);
    n->kids = {c, parseStatement()};
    return n;
}

// repeat := "repeat" statements "until" expr
Node* Parser::parseRepeat() {
    Node* n = build<NK::Repeat>();
    next();
    Node* body = build<NK::Compound>();
    // Unlike while, repeat takes a statement list up to "until", so no "begin" is needed. The kids
    // are {body, condition}.
    parseStatementList(body, Tok::KwUntil);
    expect(Tok::KwUntil);
    n->kids = {body, parseExpr()};
    return n;
}

// with := "with" expr {"," expr} "do" statement
Node* Parser::parseWith() {
    auto n = build<NK::With>();
    next();
    for (;;) {
        n->kids.push_back(parseExpr());
        if (!accept(Tok::Comma)) break;
    }
    expect(Tok::KwDo);
    n.setStatement(parseStatement());
    return n;
}

// try := "try" statements ("except" handlers "end" | "finally" statements "end")
// handlers := statements | {"on" [ident ":"] type "do" statement ";"} ["else" statements]
Node* Parser::parseTry() {
    auto n = build<NK::Try>();
    next();
    Node* body = build<NK::Compound>();
    // The protected statements stop at "except" or "finally". The kids are the body first and then
    // either the finally compound or the handlers.
    parseStatementList(body, Tok::KwExcept, Tok::KwFinally);
    n->kids.push_back(body);
    if (accept(Tok::KwFinally)) {
        n.markFinally();
        Node* fin = build<NK::Compound>();
        parseStatementList(fin, Tok::KwEnd);
        expect(Tok::KwEnd);
        n->kids.push_back(fin);
        return n;
    }
    expect(Tok::KwExcept);
    if (tok_.kind == Tok::KwOn) {
        while (tok_.kind == Tok::KwOn) {
            Node* h = build<NK::OnHandler>();
            next();
            // "on E: EType do" names the exception variable on the handler and keeps EType as a
            // TName. "on EType do" reads the single identifier as the type and leaves the handler
            // name empty.
            Token id = expectIdent();
            if (accept(Tok::Colon)) {
                h->name = id.text;
                h->key = id.key;
                Token ty = expectIdent();
                Node* tn = build<NK::TName>(ty);
                tn->name = ty.text;
                tn->key = ty.key;
                h->kids.push_back(tn);
            } else {
                Node* tn = build<NK::TName>(id);
                tn->name = id.text;
                tn->key = id.key;
                h->kids.push_back(tn);
            }
            expect(Tok::KwDo);
            h->kids.push_back(parseStatement());
            n->kids.push_back(h);
            // The ";" after the last handler is optional. Either way the loop ends when no further
            // "on" follows, and an "else" part may come next.
            if (!accept(Tok::Semi)) break;
        }
        if (accept(Tok::KwElse)) {
            auto e = build<NK::Compound>();
            parseStatementList(e, Tok::KwEnd);
            e.markElsePart();
            n->kids.push_back(e);
        }
    } else {
        // Without "on", the except part is a plain statement list up to "end", stored as one
        // Compound.
        Node* h = build<NK::Compound>();
        parseStatementList(h, Tok::KwEnd);
        n->kids.push_back(h);
    }
    expect(Tok::KwEnd);
    return n;
}

// raise := "raise" [expr]
Node* Parser::parseRaise() {
    Node* n = build<NK::Raise>();
    next();
    // A raise with no expression, when the next token ends the statement, has no kids. This is the
    // re-raise form, as in "except raise; end".
    if (tok_.kind != Tok::Semi && tok_.kind != Tok::KwEnd && tok_.kind != Tok::KwElse &&
        tok_.kind != Tok::KwUntil && tok_.kind != Tok::KwExcept && tok_.kind != Tok::KwFinally)
        n->kids.push_back(parseExpr());
    return n;
}

// expr := simple {relop simple}; precedence from the table above
Node* Parser::parseExpr() {
    return parseBinary(1);
}

// Precedence climbing: the right side of each operator is parsed at p+1, so equal operators group
// to the left. For "a - b - c" at level 1: lhs=a, "-" has p=2, and parseBinary(3) returns b
// because "-" is below 3. That gives (a-b), and the next loop pass adds c, so the result is
// ((a-b)-c).
Node* Parser::parseBinary(int minPrec) {
    DepthGuard guard(*this);
    Node* lhs = parseUnary();
    int chain = 0;
    for (;;) {
        // chain counts operators folded at this level, so a very long flat chain such as
        // "a+a+...+a" fails with "Expression too complex" once it passes kMaxChain.
        if (++chain > kMaxChain) error("Expression too complex");
        int p = precedence(tok_.kind);
        if (p == 0 || p < minPrec) return lhs;
        Token op = tok_;
        next();
        Node* rhs = parseBinary(p + 1);
        // "is" and "as" get their own node kinds. op is still recorded on every node, so later
        // passes can also read the operator from op.
        Node* b = op.kind == Tok::KwIs   ? static_cast<Node*>(build<NK::Is>(op))
                  : op.kind == Tok::KwAs ? static_cast<Node*>(build<NK::As>(op))
                                         : static_cast<Node*>(build<NK::Binary>(op));
        b->op = op.kind;
        b->kids = {lhs, rhs};
        lhs = b;
    }
}

// unary := ("not" | "-" | "+" | "@") unary | primary
Node* Parser::parseUnary() {
    DepthGuard guard(*this);
    if (tok_.kind == Tok::KwNot || tok_.kind == Tok::Minus || tok_.kind == Tok::Plus) {
        Node* u = build<NK::Unary>();
        u->op = tok_.kind;
        next();
        // "not" binds to a factor; "-" to a term (as Delphi).
        u->kids.push_back(u->op == Tok::KwNot ? parseUnary() : parseBinary(3));
        return u;
    }
    if (tok_.kind == Tok::At) {
        Node* u = build<NK::AddrOf>();
        next();
        u->kids.push_back(parseUnary());
        return u;
    }
    return parsePrimary();
}

// primary := literal | "nil" | ident tail | "(" expr ")" tail | set-constructor
Node* Parser::parsePrimary() {
    switch (tok_.kind) {
    case Tok::IntLit: {
        Node* n = build<NK::IntLit>();
        n->ival = tok_.ival;
        next();
        return n;
    }
    case Tok::FloatLit: {
        Node* n = build<NK::FloatLit>();
        n->fval = tok_.fval;
        // The literal's source span is kept besides the double, so later passes can read the exact
        // spelling.
        n->srcBegin = tok_.begin; // the spelling: exact Currency constants
        n->srcEnd = tok_.end;
        next();
        return n;
    }
    case Tok::StrLit: {
        auto n = build<NK::StrLit>();
        n->text = tok_.text;
        n.setWide(tok_.wide);
        n->srcBegin = tok_.begin;
        n->srcEnd = tok_.end;
        next();
        // A string literal may have a tail, so "'abc'[2]" parses as an Index on the literal.
        return parseDesignatorTail(n);
    }
    case Tok::KwNil: {
        Node* n = build<NK::NilLit>();
        next();
        return n;
    }
    case Tok::KwString: {
        // string(x) as a cast
        Node* n = build<NK::Name>();
        n->name = "string";
        n->key = "STRING";
        next();
        return parseDesignatorTail(n);
    }
    case Tok::Ident: {
        Node* n = build<NK::Name>();
        n->name = tok_.text;
        n->key = tok_.key;
        next();
        return parseDesignatorTail(n);
    }
    case Tok::LParen: {
        next();
        Node* e = parseExpr();
        expect(Tok::RParen);
        // The parenthesized expression keeps no node of its own. The tail attaches directly to it,
        // as in "(p)^.x".
        return parseDesignatorTail(e);
    }
    case Tok::LBrack:
        return parseSetCons();
    default:
        error("Syntax error");
    }
}

// tail := { "." ident | "[" index {"," index} "]" | "(" [args] ")" | "^" };
// index := expr [".." expr]
Node* Parser::parseDesignatorTail(Node* base) {
    // Tails are applied from left to right, each wrapping the previous base. So "a.b[1]^" becomes
    // Deref(Index(Field(a, b), 1)). chain limits the number of tails in the same way as
    // parseBinary.
    int chain = 0;
    for (;;) {
        if (++chain > kMaxChain) error("Expression too complex");
        if (tok_.kind == Tok::Dot) {
            next();
            Token id = tok_;
            if (tok_.kind != Tok::Ident) {
                // Keywords may name members of declared classes (Free, Create are plain).
                if (tok_.kind < Tok::KwAnd) expected("Identifier");
                id.key = upperAscii(tokenText(tok_.kind) + 1);
                id.key.pop_back();
                id.text = id.key;
            }
            next();
            Node* f = build<NK::Field>(id);
            f->name = id.text;
            f->key = id.key;
            f->kids.push_back(base);
            base = f;
        } else if (tok_.kind == Tok::LBrack) {
            Node* ix = build<NK::Index>();
            next();
            ix->kids.push_back(base);
            for (;;) {
                Node* x = parseExpr();
                // A ".." inside brackets turns that index into a Range, so "A[1..3]" gives an
                // Index whose second kid is a Range.
                if (tok_.kind == Tok::DotDot) { // A[L..H]: a slice (open-array arguments)
                    Node* r = build<NK::Range>();
                    next();
                    r->kids = {x, parseExpr()};
                    x = r;
                }
                ix->kids.push_back(x);
                if (!accept(Tok::Comma)) break;
            }
            expect(Tok::RBrack);
            base = ix;
        } else if (tok_.kind == Tok::LParen) {
            Node* c = build<NK::Call>();
            // The call takes the position of its callee rather than of "(", so diagnostics point
            // at the routine name.
            c->row = base->row;
            c->col = base->col;
            next();
            c->kids.push_back(base);
            if (tok_.kind != Tok::RParen) parseArgs(c, Tok::RParen);
            expect(Tok::RParen);
            base = c;
        } else if (tok_.kind == Tok::Caret) {
            Node* d = build<NK::Deref>();
            next();
            d->kids.push_back(base);
            base = d;
        } else {
            return base;
        }
    }
}

// The terminator parameter is not used. The caller checks the closing token after the
// comma-separated expressions are read.
void Parser::parseArgs(Node* call, Tok) {
    for (;;) {
        call->kids.push_back(parseExpr());
        if (!accept(Tok::Comma)) break;
    }
}

// set-constructor := "[" [element {"," element}] "]";  element := expr [".." expr]
Node* Parser::parseSetCons() {
    Node* s = build<NK::SetCons>();
    next();
    // "[]" gives an empty SetCons. Otherwise each element is a value or a Range "lo..hi" that
    // takes the position of lo.
    if (tok_.kind != Tok::RBrack) {
        for (;;) {
            Node* lo = parseExpr();
            if (accept(Tok::DotDot)) {
                Node* r = build<NK::Range>();
                r->row = lo->row;
                r->col = lo->col;
                r->kids = {lo, parseExpr()};
                s->kids.push_back(r);
            } else {
                s->kids.push_back(lo);
            }
            if (!accept(Tok::Comma)) break;
        }
    }
    expect(Tok::RBrack);
    return s;
}

// Parses a heading given on its own, such as registration text for a routine. Trailing ";" are
// allowed, and any other token after the heading is a syntax error.
Node* Parser::parseHeadingText(bool allowConstructor) {
    Node* h = parseHeading(allowConstructor);
    skipSemicolons();
    if (tok_.kind != Tok::Eof) error("Syntax error");
    return h;
}

// Parses a standalone type text under the same rule. A trailing ";" is skipped, and anything else
// before the end of input is rejected.
Node* Parser::parseTypeText() {
    Node* t = parseType();
    skipSemicolons();
    if (tok_.kind != Tok::Eof) error("Syntax error");
    return t;
}

} // namespace pascal
