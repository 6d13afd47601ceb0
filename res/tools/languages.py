"""The editor's languages: id, name, extensions, style prefixes of the packaged
component's header, ctags language, keyword sets, comment strings and snippets.

Ids are the editor's language ids (the record index of the language table).
Extensions are written without their dots: a file's extension is matched with its
dots removed. Keyword sets are numbered as the language's lexer reads them.
"""


class Lang:
    def __init__(self, lid, name, ext, styles, tp="", sb=5, keywords=(), cl="", cs="", ce=""):
        self.lid = lid
        self.name = name
        self.ext = ext.split()
        self.styles = styles.split() if isinstance(styles, str) else list(styles)
        self.tp = tp
        self.sb = sb
        self.keywords = list(keywords)
        self.cl, self.cs, self.ce = cl, cs, ce


# ---------------------------------------------------------------- keyword lists

C_KEYWORDS = """
auto break case char const continue default do double else enum extern float for goto
if inline int long register restrict return short signed sizeof static struct switch
typedef union unsigned void volatile while _Alignas _Alignof _Atomic _Bool _Complex
_Generic _Imaginary _Noreturn _Static_assert _Thread_local
"""

CPP_KEYWORDS = C_KEYWORDS + """
alignas alignof and and_eq asm bitand bitor bool catch char16_t char32_t char8_t class
compl concept consteval constexpr constinit const_cast co_await co_return co_yield
decltype delete dynamic_cast explicit export false friend mutable namespace new noexcept
not not_eq nullptr operator or or_eq private protected public reinterpret_cast requires
static_assert static_cast template this thread_local throw true try typeid typename using
virtual wchar_t xor xor_eq override final
"""

CPP_TYPES = """
size_t ssize_t ptrdiff_t intptr_t uintptr_t int8_t int16_t int32_t int64_t uint8_t
uint16_t uint32_t uint64_t FILE std string wstring vector map set list deque array
unique_ptr shared_ptr weak_ptr pair tuple optional variant function
"""

DOXYGEN = """
a addindex addtogroup anchor arg attention author authors b brief bug c callgraph
callergraph category class code cond copybrief copydetails copydoc copyright date def
defgroup deprecated details dir dontinclude dot dotfile e else elseif em endcode endcond
enddot endhtmlonly endif endlatexonly endlink endmanonly endmsc endverbatim endxmlonly
enum example exception extends file fn headerfile hideinitializer htmlinclude htmlonly
if ifnot image implements include includelineno ingroup internal invariant interface
latexonly li line link mainpage manonly memberof msc n name namespace nosubgrouping note
overload p package page par paragraph param post pre private privatesection property
protected protectedsection public publicsection ref relates relatesalso remarks return
retval sa section see showinitializer since skip skipline struct subpage subsection
subsubsection test throw throws todo tparam typedef union until var verbatim
verbinclude version warning weakgroup xmlonly xrefitem
"""

JAVA_KEYWORDS = """
abstract assert boolean break byte case catch char class const continue default do
double else enum extends final finally float for goto if implements import instanceof
int interface long native new package private protected public return short static
strictfp super switch synchronized this throw throws transient try void volatile while
true false null var record yield sealed permits non-sealed
"""

JAVA_METHOD_MARKERS = """
void boolean byte char short int long float double String Object public protected
private static final abstract synchronized native
"""

JAVADOC = """
author code deprecated docRoot exception inheritDoc link linkplain literal param return
see serial serialData serialField since throws value version
"""

JAVA_CLASSES = """
Boolean Byte Character Class ClassLoader Double Enum Exception Error Float Integer
Iterable Long Math Number Object Runnable RuntimeException Short String StringBuilder
StringBuffer System Thread Throwable Void ArrayList HashMap HashSet LinkedList List Map
Set Collection Collections Arrays Iterator Optional
"""

JS_KEYWORDS = """
abstract arguments async await boolean break byte case catch char class const continue
debugger default delete do double else enum eval export extends false final finally
float for function get goto if implements import in instanceof int interface let long
native new null of package private protected public return set short static super
switch synchronized this throw throws transient true try typeof undefined var void
volatile while with yield
"""

JS_GLOBALS = """
Array ArrayBuffer BigInt Boolean DataView Date Error EvalError Function Infinity JSON
Map Math NaN Number Object Promise Proxy RangeError ReferenceError Reflect RegExp Set
String Symbol SyntaxError TypeError URIError WeakMap WeakSet console document window
navigator location history localStorage sessionStorage setTimeout setInterval
clearTimeout clearInterval parseInt parseFloat isNaN isFinite encodeURIComponent
decodeURIComponent fetch alert require module exports
"""

PYTHON_KEYWORDS = """
False None True and as assert async await break class continue def del elif else except
finally for from global if import in is lambda nonlocal not or pass raise return try
while with yield match case print exec
"""

PYTHON_BUILTINS = """
abs all any ascii bin bool breakpoint bytearray bytes callable chr classmethod compile
complex delattr dict dir divmod enumerate eval filter float format frozenset getattr
globals hasattr hash help hex id input int isinstance issubclass iter len list locals map
max memoryview min next object oct open ord pow property range repr reversed round set
setattr slice sorted staticmethod str sum super tuple type vars zip self cls __init__
__name__ __main__
"""

PHP_KEYWORDS = """
__CLASS__ __DIR__ __FILE__ __FUNCTION__ __LINE__ __METHOD__ __NAMESPACE__ __TRAIT__
abstract and array as break callable case catch class clone const continue declare
default die do echo else elseif empty enddeclare endfor endforeach endif endswitch
endwhile eval exit extends false final finally fn for foreach function global goto if
implements include include_once instanceof insteadof interface isset list match
namespace new null or parent print private protected public readonly require
require_once return self static switch throw trait true try unset use var while xor
yield int float bool string void iterable object mixed never
"""

HTML_TAGS = """
a abbr acronym address applet area article aside audio b base basefont bdi bdo bgsound
big blink blockquote body br button canvas caption center cite code col colgroup data
datalist dd del details dfn dialog dir div dl dt em embed fieldset figcaption figure font
footer form frame frameset h1 h2 h3 h4 h5 h6 head header hgroup hr html i iframe img
input ins isindex kbd keygen label legend li link main map mark menu meta meter nav
nobr noframes noscript object ol optgroup option output p param picture pre progress q
rp rt ruby s samp script section select small source span strike strong style sub
summary sup table tbody td template textarea tfoot th thead time title tr track tt u ul
var video wbr xmp
abbr accept accept-charset accesskey action align alink alt archive async autocomplete
autofocus autoplay axis background bgcolor border cellpadding cellspacing char charoff
charset checked cite class classid clear code codebase codetype color cols colspan
compact content contenteditable controls coords crossorigin data datetime declare defer
dir disabled download draggable enctype face for frameborder headers height hidden href
hreflang hspace http-equiv id ismap label lang language link loop longdesc manifest
marginheight marginwidth max maxlength media method min multiple name nohref noresize
noshade novalidate nowrap object onblur onchange onclick ondblclick onfocus onkeydown
onkeypress onkeyup onload onmousedown onmousemove onmouseout onmouseover onmouseup
onreset onselect onsubmit onunload pattern placeholder profile prompt readonly rel
required rev role rows rowspan rules scheme scope scrolling selected shape size span
spellcheck src standby start step style summary tabindex target text title type usemap
valign value valuetype version vlink vspace width wrap
"""

VBSCRIPT_KEYWORDS = """
and as byref byval call case class const dim do each else elseif empty end erase error
eval execute exit explicit false for function get goto if imp in is let loop mod new next
not nothing null on option or preserve private property public randomize redim rem resume
select set step sub then to true until wend while with xor
"""

SQL_KEYWORDS = """
absolute action add all alter and any as asc authorization avg begin between bigint bit
both by cascade case cast char character check close coalesce collate column commit
constraint constraints continue convert count create cross current current_date
current_time current_timestamp current_user cursor date day deallocate dec decimal
declare default delete desc distinct double drop else end escape except exec execute
exists external extract false fetch float for foreign from full function grant group
having hour identity if in index inner insert int integer intersect interval into is
join key language left like limit lower max merge min minute month natural not null
nullif numeric of offset on only open or order outer over partition primary procedure
real references replace return returns revoke right rollback row rows schema second
select session_user set smallint some sum table temporary then time timestamp to
trailing transaction trigger trim true truncate union unique update upper user using
values varchar view when where while with work year zone
"""

BASH_KEYWORDS = """
alias bg bind break builtin caller case cd command compgen complete continue declare
dirs disown do done echo elif else enable esac eval exec exit export false fc fg fi for
function getopts hash help history if in jobs kill let local logout popd printf pushd
pwd read readonly return select set shift shopt source suspend test then time times
trap true type typeset ulimit umask unalias unset until wait while
awk cat chmod chown cp cut date diff dirname basename env expr find grep gzip head ln ls
mkdir mktemp mv rm rmdir sed sleep sort tail tar tee touch tr uname uniq wc xargs
"""

PERL_KEYWORDS = """
__DATA__ __END__ __FILE__ __LINE__ __PACKAGE__ abs accept alarm and atan2 bind binmode
bless caller chdir chmod chomp chop chown chr chroot close closedir cmp connect continue
cos crypt dbmclose dbmopen defined delete die do dump each else elsif endgrent endhostent
endnetent endprotoent endpwent endservent eof eq eval exec exists exit exp fcntl fileno
flock for foreach fork format formline ge getc getgrent getgrgid getgrnam gethostbyaddr
gethostbyname gethostent getlogin getnetbyaddr getnetbyname getnetent getpeername
getpgrp getppid getpriority getprotobyname getprotobynumber getprotoent getpwent
getpwnam getpwuid getservbyname getservbyport getservent getsockname getsockopt glob
gmtime goto grep gt hex if import index int ioctl join keys kill last lc lcfirst le
length link listen local localtime lock log lstat lt map mkdir msgctl msgget msgrcv
msgsnd my ne next no not oct open opendir or ord our pack package pipe pop pos print
printf prototype push quotemeta rand read readdir readline readlink readpipe recv redo
ref rename require reset return reverse rewinddir rindex rmdir say scalar seek seekdir
select semctl semget semop send setgrent sethostent setnetent setpgrp setpriority
setprotoent setpwent setservent setsockopt shift shmctl shmget shmread shmwrite
shutdown sin sleep socket socketpair sort splice split sprintf sqrt srand stat state
study sub substr symlink syscall sysopen sysread sysseek system syswrite tell telldir
tie tied time times truncate uc ucfirst umask undef unless unlink unpack unshift untie
until use utime values vec wait waitpid wantarray warn while write xor
"""

RUBY_KEYWORDS = """
__FILE__ __LINE__ BEGIN END alias and begin break case class def defined? do else elsif
end ensure false for if in module next nil not or redo rescue retry return self super
then true undef unless until when while yield require require_relative include extend
attr_accessor attr_reader attr_writer private protected public lambda proc puts raise
"""

LUA_KEYWORDS = """
and break do else elseif end false for function goto if in local nil not or repeat
return then true until while
"""

LUA_FUNCTIONS = """
assert collectgarbage dofile error getmetatable ipairs load loadfile next pairs pcall
print rawequal rawget rawlen rawset require select setmetatable tonumber tostring type
xpcall _G _VERSION
"""

LUA_LIBRARIES = """
coroutine.create coroutine.resume coroutine.running coroutine.status coroutine.wrap
coroutine.yield io.close io.lines io.open io.read io.write math.abs math.floor math.ceil
math.max math.min math.random math.sqrt os.clock os.date os.exit os.getenv os.time
string.byte string.char string.find string.format string.gmatch string.gsub string.len
string.lower string.match string.rep string.sub string.upper table.concat table.insert
table.remove table.sort table.unpack
"""

PASCAL_KEYWORDS = """
absolute abstract and array as asm assembler begin case cdecl class const constructor
destructor div do downto dynamic else end except exports external far file finalization
finally for forward function goto if implementation in inherited initialization inline
interface is label library message mod near nil not object of on or out overload
override packed pascal private procedure program property protected public published
raise record register reintroduce repeat resourcestring safecall set shl shr stdcall
string then threadvar to try type unit until uses var virtual while with xor
"""

VB_KEYWORDS = """
addhandler addressof alias and andalso as boolean byref byte byval call case catch cbool
cbyte cchar cdate cdbl cdec char cint class clng cobj const continue csbyte cshort csng
cstr ctype cuint culng cushort date decimal declare default delegate dim directcast do
double each else elseif end enum erase error event exit false finally for friend function
get gettype global gosub goto handles if implements imports in inherits integer
interface is isnot let lib like long loop me mod module mustinherit mustoverride
mybase myclass namespace narrowing new next not nothing notinheritable notoverridable
object of on operator option optional or orelse overloads overridable overrides
paramarray partial private property protected public raiseevent readonly redim rem
removehandler resume return sbyte select set shadows shared short single static step
stop string structure sub synclock then throw to true try trycast typeof uinteger ulong
ushort using variant wend when while widening with withevents writeonly xor
"""

BASIC_KEYWORDS = """
and as asm boolean byref byte byval call case const data declare defint dim do double
else elseif end enum exit extern false for function global gosub goto if integer let
long loop mod next not or print private public read redim rem restore return select
shared single static step string sub then to true type until wend while xor
"""

BATCH_KEYWORDS = """
assoc break call cd chdir cls color copy date del dir echo else endlocal erase errorlevel
exist exit for ftype goto if in md mkdir move not nul path pause popd prompt pushd rd
rem ren rename rmdir set setlocal shift start time title type ver verify vol do defined
"""

MAKE_KEYWORDS = """
define endef export ifdef ifndef ifeq ifneq else endif include override unexport vpath
"""

CSS_PROPERTIES = """
align-content align-items align-self animation animation-delay animation-direction
animation-duration animation-name background background-attachment background-color
background-image background-position background-repeat background-size border
border-bottom border-collapse border-color border-left border-radius border-right
border-spacing border-style border-top border-width bottom box-shadow box-sizing
caption-side clear clip color columns content counter-increment counter-reset cursor
direction display empty-cells flex flex-basis flex-direction flex-flow flex-grow
flex-shrink flex-wrap float font font-family font-size font-style font-variant
font-weight gap grid grid-area grid-column grid-row grid-template-areas
grid-template-columns grid-template-rows height justify-content left letter-spacing
line-height list-style list-style-image list-style-position list-style-type margin
margin-bottom margin-left margin-right margin-top max-height max-width min-height
min-width opacity order outline outline-color outline-style outline-width overflow
overflow-x overflow-y padding padding-bottom padding-left padding-right padding-top
page-break-after page-break-before position quotes right table-layout text-align
text-decoration text-indent text-overflow text-shadow text-transform top transform
transition vertical-align visibility white-space width word-spacing word-wrap z-index
"""

CSS_PSEUDO = """
active after before checked default disabled empty enabled first first-child
first-letter first-line first-of-type focus hover lang last-child last-of-type left link
not nth-child nth-last-child nth-of-type only-child only-of-type right root target
visited
"""

# ---------------------------------------------------------------- languages

# The hypertext lexer's own styles, then those of the scripts embedded in a page.
HTML_STYLES = ["H", "HJ=JavaScript", "HJA=ASP JavaScript", "HB=VBScript", "HBA=ASP VBScript",
               "HP=Python", "HPA=ASP Python", "HPHP=PHP"]

LANGUAGES = [
    Lang(1, "Normal Text", "txt text log", "", sb=5),
    Lang(2, "Python", "py pyw pyi", "P", tp="Python",
         keywords=[(0, "Keywords", PYTHON_KEYWORDS), (1, "Built-ins", PYTHON_BUILTINS)], cl="#"),
    Lang(3, "C/C++", "c cpp cxx cc c++ h hpp hxx hh inl ino", "C", tp="C++",
         keywords=[(0, "Primary keywords and identifiers", CPP_KEYWORDS),
                   (1, "Secondary keywords and identifiers", CPP_TYPES),
                   (2, "Documentation comment keywords", DOXYGEN)],
         cl="//", cs="/*", ce="*/"),
    Lang(4, "HTML", "html htm shtml shtm xhtml hta", HTML_STYLES, tp="HTML", sb=8,
         keywords=[(0, "HTML elements and attributes", HTML_TAGS), (1, "JavaScript keywords", JS_KEYWORDS),
                   (2, "VBScript keywords", VBSCRIPT_KEYWORDS), (3, "Python keywords", PYTHON_KEYWORDS),
                   (4, "PHP keywords", PHP_KEYWORDS), (5, "SGML and DTD keywords",
                                                      "ELEMENT DOCTYPE ATTLIST ENTITY NOTATION")],
         cs="<!--", ce="-->"),
    Lang(5, "XML", "xml xsl xslt xsd xaml svg rss kml wsdl plist xul manifest config", "H", sb=8,
         keywords=[(5, "SGML and DTD keywords", "ELEMENT DOCTYPE ATTLIST ENTITY NOTATION")],
         cs="<!--", ce="-->"),
    Lang(6, "Perl", "pl pm plx perl cgi", "PL", tp="Perl", sb=7,
         keywords=[(0, "Keywords", PERL_KEYWORDS)], cl="#"),
    Lang(7, "SQL", "sql", "SQL", tp="SQL",
         keywords=[(0, "Keywords", SQL_KEYWORDS),
                   (1, "Database objects", "dual sysdate rownum rowid"),
                   (2, "PLDoc", "param return throws author since"),
                   (3, "SQL*Plus", "accept append archive attribute break btitle clear column "
                                   "compute connect copy define describe disconnect edit exit "
                                   "get help host input list pause print prompt quit recover "
                                   "remark repfooter repheader run save show shutdown spool "
                                   "start startup store timing ttitle undefine variable "
                                   "whenever")],
         cl="--", cs="/*", ce="*/"),
    Lang(8, "Visual Basic", "vb bas frm cls ctl", "B", tp="Basic",
         keywords=[(0, "Keywords", VB_KEYWORDS)], cl="'"),
    Lang(9, "Properties", "properties ini inf reg cfg cnf", "PROPS", tp="Iniconf", cl=";"),
    Lang(11, "Makefile", "mak mk make", "MAKE", tp="Make",
         keywords=[(0, "Directives", MAKE_KEYWORDS)], cl="#"),
    Lang(12, "Batch", "bat cmd nt", "BAT", tp="DosBatch",
         keywords=[(0, "Internal commands", BATCH_KEYWORDS),
                   (1, "External commands", "attrib chkdsk comp diskcopy fc find format "
                                            "more sort subst tree xcopy robocopy")],
         cl="REM "),
    Lang(14, "LaTeX", "ltx sty", "L", tp="Tex", cl="%"),
    Lang(15, "Lua", "lua", "LUA", tp="Lua",
         keywords=[(0, "Keywords", LUA_KEYWORDS), (1, "Basic functions", LUA_FUNCTIONS),
                   (2, "String, table and math functions", LUA_LIBRARIES)],
         cl="--", cs="--[[", ce="]]"),
    Lang(16, "Diff", "diff patch", "DIFF", tp="Diff"),
    Lang(17, "Apache Config", "conf htaccess", "CONF",
         keywords=[(0, "Directives",
                    "AccessFileName AddDefaultCharset AddHandler AddType Alias AllowOverride "
                    "AuthName AuthType AuthUserFile CustomLog DefaultType Deny DirectoryIndex "
                    "DocumentRoot ErrorDocument ErrorLog Group Header Include KeepAlive "
                    "KeepAliveTimeout Listen LoadModule LogFormat LogLevel MaxClients "
                    "NameVirtualHost Options Order PidFile Redirect RewriteBase RewriteCond "
                    "RewriteEngine RewriteRule ScriptAlias ServerAdmin ServerAlias ServerName "
                    "ServerRoot ServerSignature ServerTokens SetEnv SSLCertificateFile "
                    "SSLCertificateKeyFile SSLEngine Timeout User Allow Require"),
                   (1, "Parameters", "on off all none indexes followsymlinks multiviews "
                                     "includes execcgi allow deny from granted denied")],
         cl="#"),
    Lang(18, "Pascal", "pas pp dpr dpk lpr", "PAS", tp="Pascal",
         keywords=[(0, "Keywords", PASCAL_KEYWORDS)], cl="//", cs="{", ce="}"),
    Lang(19, "Avenue", "ave", "AVE",
         keywords=[(0, "Keywords", "nil true false else for if while then elseif end av self in "
                                   "exit by return continue break")],
         cl="'"),
    Lang(20, "Ada", "ada ads adb", "ADA", tp="Ada",
         keywords=[(0, "Keywords",
                    "abort abs abstract accept access aliased all and array at begin body case "
                    "constant declare delay delta digits do else elsif end entry exception exit "
                    "for function generic goto if in interface is limited loop mod new not null "
                    "of or others out overriding package pragma private procedure protected "
                    "raise range record rem renames requeue return reverse select separate some "
                    "subtype synchronized tagged task terminate then type until use when while "
                    "with xor")],
         cl="--"),
    Lang(21, "Lisp", "lisp lsp cl el scm ss rkt", "LISP", tp="Lisp",
         keywords=[(0, "Functions and special operators",
                    "and append apply assoc car case cdr cond cons defclass defconstant "
                    "defgeneric define defmacro defmethod defpackage defparameter defstruct "
                    "defun defvar do dolist dotimes eq eql equal error eval first flet format "
                    "funcall function if in-package labels lambda length let let* list loop "
                    "mapcar member nil not null or progn quote rest return setf setq t "
                    "unless when")],
         cl=";", cs="#|", ce="|#"),
    Lang(22, "Ruby", "rb rbw rake gemspec ru", "RB", tp="Ruby", sb=6,
         keywords=[(0, "Keywords", RUBY_KEYWORDS)], cl="#", cs="=begin", ce="=end"),
    Lang(23, "Eiffel", "e", "EIFFEL", tp="Eiffel",
         keywords=[(0, "Keywords",
                    "alias all and as assign attached attribute check class convert create "
                    "Current debug deferred detachable do else elseif end ensure expanded "
                    "export external False feature from frozen if implies inherit inspect "
                    "invariant like local loop not note obsolete old once only or Precursor "
                    "redefine rename require rescue Result retry select separate then True "
                    "TUPLE undefine until variant Void when xor")],
         cl="--"),
    Lang(25, "Tcl", "tcl tk itcl wish exp", "TCL", tp="Tcl",
         keywords=[(0, "Tcl commands",
                    "after append array break catch cd close concat continue dict else elseif "
                    "eof error eval exec exit expr fconfigure file flush for foreach format "
                    "gets glob global if incr info join lappend lindex linsert list llength "
                    "load lrange lreplace lsearch lsort namespace open package proc puts pwd "
                    "read regexp regsub rename return scan seek set socket source split "
                    "string subst switch tell time trace unset update uplevel upvar variable "
                    "vwait while"),
                   (1, "Tk commands",
                    "bind button canvas checkbutton destroy entry event focus font frame grid "
                    "image label labelframe listbox menu menubutton message pack panedwindow "
                    "place radiobutton raise scale scrollbar spinbox text tk tkwait toplevel "
                    "winfo wm")],
         cl="#"),
    Lang(26, "nnCron crontab", "tab spf", "NNCRONTAB",
         keywords=[(0, "Section keywords", "AGAIN ALLOWEXCEPTION HANDLER BEGIN-HANDLER "
                                           "END-HANDLER BEGIN-SECTION END-SECTION"),
                   (1, "Keywords", "Action Time Rule Day Hour Minute Month Second "
                                   "WeekDay Year NoLog NoActive RunOnce SingleInstance")],
         cl="\\"),
    Lang(27, "Bullant", "ant", "C",
         keywords=[(0, "Keywords",
                    "abstract all ancestor and application assert attributes author begin "
                    "callback class concrete config constants construct continue depends "
                    "description downcast driver elif else ensures error exception exposure "
                    "extension false fatal final function generics glyph help hidden host "
                    "immutable in inherits is kernel label leave library locals mutable none "
                    "not null obsolete ok or package parameters parent peer private public "
                    "raise receiver references requires resource return sequence shared "
                    "signal super system this to true type unit upcast use version warning "
                    "when while")],
         cl="#", cs="@off", ce="@on"),
    Lang(28, "VBScript", "vbs dsm", "B", tp="Basic",
         keywords=[(0, "Keywords", VBSCRIPT_KEYWORDS)], cl="'"),
    Lang(29, "ASP", "asp asa aspx ascx asmx", HTML_STYLES, tp="Asp", sb=8,
         keywords=[(0, "HTML elements and attributes", HTML_TAGS), (1, "JavaScript keywords", JS_KEYWORDS),
                   (2, "VBScript keywords", VBSCRIPT_KEYWORDS)],
         cl="'", cs="<!--", ce="-->"),
    Lang(30, "PHP", "php php3 php4 php5 phtml inc", HTML_STYLES, tp="PHP", sb=8,
         keywords=[(0, "Server-Side Programming keywords", PHP_KEYWORDS)],
         cl="//", cs="/*", ce="*/"),
    Lang(31, "Baan", "bc cln", "BAAN",
         keywords=[(0, "Keywords",
                    "at based break case continue default domain else end endcase endfor "
                    "endif endselect endwhile extern field for from function goto if import "
                    "long mb on ref repeat return select selectbind selectdo selectempty "
                    "selecteos selecterror string table then to until void where while"),
                   (1, "Functions", "abort db.insert db.update db.delete db.first db.next "
                                    "message mess sprintf$ strip$ len date.num time.num")],
         cl="|"),
    Lang(32, "MATLAB", "m mat", "MATLAB", tp="MatLab",
         keywords=[(0, "Keywords",
                    "break case catch classdef continue else elseif end for function global if "
                    "otherwise parfor persistent return spmd switch try while")],
         cl="%", cs="%{", ce="%}"),
    Lang(33, "Scriptol", "sol", "SCRIPTOL",
         keywords=[(0, "Keywords",
                    "act alias always and array as bool boolean break by byte class case catch "
                    "const constant continue dyn def define dict do double echo else elsif end "
                    "enum error false file for function global if import include int integer "
                    "let load long loop map mod nil not number null or print private protected "
                    "public real return script sol static step super text this to true try "
                    "until var void while yield")],
         cl="`"),
    Lang(34, "Assembly", "asm s S", "ASM", tp="Asm",
         keywords=[(0, "CPU instructions",
                    "aaa aad aam aas adc add and call cbw cdq clc cld cli cmc cmp cmpsb cmpsd "
                    "cmpsw cwd daa das dec div enter hlt idiv imul in inc int into iret ja jae "
                    "jb jbe jc jcxz je jecxz jg jge jl jle jmp jna jnae jnb jnbe jnc jne jng "
                    "jnge jnl jnle jno jnp jns jnz jo jp jpe jpo js jz lahf lds lea leave les "
                    "lodsb lodsd lodsw loop loope loopne mov movsb movsd movsw movsx movzx mul "
                    "neg nop not or out pop popa popad popf push pusha pushad pushf rcl rcr "
                    "ret retf rol ror sahf sal sar sbb scasb scasd scasw shl shr stc std sti "
                    "stosb stosd stosw sub syscall test xchg xor"),
                   (1, "FPU instructions", "fabs fadd faddp fchs fcom fcomp fdiv fdivp fild "
                                           "fist fistp fld fld1 fldz fmul fmulp fsqrt fst fstp "
                                           "fsub fsubp fxch"),
                   (2, "Registers", "al ah ax eax bl bh bx ebx cl ch cx ecx dl dh dx edx si esi "
                                    "di edi bp ebp sp esp cs ds es fs gs ss rax rbx rcx rdx rsi "
                                    "rdi rbp rsp r8 r9 r10 r11 r12 r13 r14 r15 st0 st1"),
                   (3, "Directives", "align assume byte db dd dq dt dw dword else end endif "
                                     "endm endp ends equ extern extrn global if ifdef ifndef "
                                     "include macro model offset org proc ptr public qword "
                                     "section segment struc word")],
         cl=";"),
    Lang(36, "Fortran", "f90 f95 f03 f08 f2k", "F", tp="Fortran",
         keywords=[(0, "Keywords",
                    "allocatable allocate assignment associate call case character class close "
                    "common complex contains continue cycle data deallocate default dimension do "
                    "double else elseif elsewhere end enddo endif entry enum equivalence exit "
                    "external forall format function go goto if implicit in include inout "
                    "integer intent interface intrinsic kind len logical module namelist none "
                    "nullify only open operator optional out parameter pointer precision print "
                    "private procedure program public pure read real recursive result return "
                    "save select sequence stop subroutine target then type use where while "
                    "write"),
                   (1, "Intrinsic functions", "abs acos aimag aint allocated anint asin associated "
                                              "atan atan2 ceiling char cmplx cos cosh dble exp "
                                              "floor huge iachar ichar index int len_trim log "
                                              "log10 max maxval min minval mod nint present "
                                              "real reshape shape sign sin sinh size sqrt sum "
                                              "tan tanh trim")],
         cl="!"),
    Lang(37, "Fortran 77", "f for f77 fpp", "F", tp="Fortran",
         keywords=[(0, "Keywords",
                    "assign backspace block call character close common complex continue data "
                    "dimension do double else elseif end endfile endif entry equivalence "
                    "external format function goto if implicit inquire integer intrinsic "
                    "logical open parameter pause precision print program read real return "
                    "rewind save stop subroutine then write")],
         cl="C"),
    Lang(38, "CSS", "css scss less", "CSS", tp="CSS",
         keywords=[(0, "CSS properties", CSS_PROPERTIES), (1, "Pseudo-classes", CSS_PSEUDO)],
         cs="/*", ce="*/"),
    Lang(39, "POV-Ray", "pov", "POV",
         keywords=[(0, "Language directives",
                    "declare local include undef fopen fclose read write default version case "
                    "range break debug error warning if ifdef ifndef switch while macro else end"),
                   (1, "Objects", "camera light_source sphere box cylinder cone plane torus "
                                  "union intersection difference merge object mesh polygon "
                                  "prism text texture pigment finish normal")],
         cl="//", cs="/*", ce="*/"),
    Lang(40, "Lout", "lt", "LOUT",
         keywords=[(0, "Predefined symbols", "@Begin @End @Include @SysInclude @Database "
                                             "@Section @Chapter @PP @LP @Heading @Display "
                                             "@Font @Break @Space @Document @Text")],
         cl="#"),
    Lang(41, "E-Script", "em", "ESCRIPT",
         keywords=[(0, "Keywords", "basic basicio boats cfgfile file http npc os uo util "
                                   "accounts datafile guilds math party polsys unicode "
                                   "const dictionary global local var and default in next "
                                   "not or return to include use enum"),
                   (1, "Control", "while for endfor function program endprogram "
                                  "endfunction foreach case else elseif if endcase "
                                  "endenum endforeach endif endwhile")],
         cl="//", cs="/*", ce="*/"),
    Lang(42, "PostScript", "ps eps", "PS",
         keywords=[(0, "Level 1 operators",
                    "add aload and arc arcn begin bind closepath copy curveto def dict div dup "
                    "end eq exch exec exit fill findfont for forall ge get grestore gsave gt "
                    "if ifelse index le lineto load lt moveto mul ne neg newpath not or pop "
                    "put repeat restore roll rotate save scale scalefont setfont setgray "
                    "setlinewidth setrgbcolor show showpage stroke sub translate")],
         cl="%"),
    Lang(43, "NSIS", "nsi nsh", "NSIS", tp="NSIS",
         keywords=[(0, "Functions",
                    "Abort BringToFront Call ClearErrors CopyFiles CreateDirectory "
                    "CreateShortCut Delete DeleteRegKey DeleteRegValue Exec ExecShell ExecWait "
                    "File FileClose FileOpen FileRead FileWrite Function FunctionEnd GetTempFileName "
                    "Goto IfErrors IfFileExists InstallDir Name OutFile Page Quit ReadRegStr "
                    "RequestExecutionLevel Return RMDir Section SectionEnd SetOutPath StrCmp "
                    "StrCpy StrLen WriteRegStr WriteUninstaller"),
                   (1, "Variables", "$INSTDIR $OUTDIR $CMDLINE $LANGUAGE $PROGRAMFILES "
                                    "$DESKTOP $EXEDIR $WINDIR $SYSDIR $TEMP $STARTMENU "
                                    "$SMPROGRAMS $0 $1 $2 $3 $4 $5 $6 $7 $8 $9"),
                   (2, "Labels and directives", "!define !include !insertmacro !macro "
                                                "!macroend !ifdef !ifndef !else !endif "
                                                "!undef")],
         cl=";", cs="/*", ce="*/"),
    Lang(44, "MMIXAL", "mms", "MMIXAL",
         keywords=[(0, "Operation codes",
                    "ADD ADDU AND BN BNN BNP BNZ BOD BP BZ CMP DIV FADD GET GETA GO JMP LDA LDB "
                    "LDO LDT LDW MUL NEG NOR OR POP PUSHJ PUT SET SETH SL SR STB STO STT STW SUB "
                    "SWYM TRAP XOR IS LOC GREG BYTE WYDE TETRA OCTA"),
                   (1, "Special registers", "rA rB rC rD rE rF rG rH rI rJ rK rL rM rN rO rP "
                                            "rQ rR rS rT rU rV rW rX rY rZ"),
                   (2, "Predefined symbols", "Fopen Fclose Fread Fgets Fwrite Fputs Ftell "
                                             "Fseek StdIn StdOut StdErr Halt TextRead "
                                             "TextWrite BinaryRead BinaryWrite")],
         cl="%"),
    Lang(45, "Clarion", "clw", "CLW",
         keywords=[(0, "Clarion keywords",
                    "ACCEPT AND BEGIN BREAK BY CASE CLASS CODE CYCLE DATA DO ELSE ELSIF END "
                    "EXECUTE EXIT FUNCTION GOTO IF INCLUDE LOOP MAP MEMBER MODULE NOT OF OR "
                    "PROCEDURE PROGRAM RETURN ROUTINE THEN TIMES TO UNTIL WHILE XOR"),
                   (2, "Built-in procedures and functions",
                    "ADD CLOSE CREATE DELETE DISPLAY GET MESSAGE NEXT OPEN PREVIOUS PUT "
                    "SET UPDATE"),
                   (3, "Structures and data types", "APPLICATION BYTE DATE DECIMAL FILE GROUP "
                                                    "LONG QUEUE REAL RECORD REPORT SHORT STRING "
                                                    "TIME ULONG USHORT WINDOW")],
         cl="!"),
    Lang(48, "YAML", "yaml yml", "YAML", tp="Yaml",
         keywords=[(0, "Keywords", "true false yes no on off null")], cl="#"),
    Lang(49, "TeX", "tex", "TEX", tp="Tex",
         keywords=[(0, "TeX, eTeX, pdfTeX, Omega",
                    "above advance afterassignment begingroup bgroup bye catcode char chardef "
                    "closein closeout count countdef csname def dimen dimendef divide edef "
                    "egroup else endcsname endgroup endinput expandafter fi font gdef global "
                    "hbox hskip hspace if ifcase ifdim ifnum ifx input jobname let long "
                    "message multiply newcount newdimen newif newline noexpand number or par "
                    "relax romannumeral setbox skip string the toks uppercase vbox vskip write "
                    "documentclass usepackage begin end section subsection chapter label ref "
                    "cite item emph textbf textit")],
         cl="%"),
    Lang(50, "MetaPost", "mp mpx", "METAPOST",
         keywords=[(0, "MetaPost primitives",
                    "beginfig endfig draw fill filldraw drawarrow path pair numeric color "
                    "picture pen transform def enddef vardef for endfor forever if else elseif "
                    "fi input label dotlabel withcolor withpen pickup shifted rotated scaled "
                    "xscaled yscaled end")],
         cl="%"),
    Lang(51, "PowerBasic", "pbs", "B",
         keywords=[(0, "Keywords", BASIC_KEYWORDS + " pbmain callback dword quad asciiz")], cl="'"),
    Lang(52, "Forth", "forth 4th fs fth", "FORTH",
         keywords=[(0, "Control keywords", "AGAIN BEGIN CASE DO ELSE ENDCASE ENDOF IF LOOP "
                                           "+LOOP OF REPEAT THEN UNTIL WHILE LEAVE EXIT "
                                           "RECURSE"),
                   (1, "Keywords", "DUP DROP SWAP OVER ROT NIP TUCK PICK ROLL @ ! C@ C! "
                                   "EMIT CR . .\" TYPE KEY ACCEPT HERE ALLOT CELLS CELL+ "
                                   "AND OR XOR INVERT NEGATE ABS MAX MIN MOD"),
                   (2, "Definition words", ": ; VARIABLE CONSTANT VALUE CREATE DOES> "
                                           "IMMEDIATE POSTPONE")],
         cl="\\", cs="(", ce=")"),
    Lang(53, "Erlang", "erl hrl", "ERLANG", tp="Erlang",
         keywords=[(0, "Reserved words",
                    "after and andalso band begin bnot bor bsl bsr bxor case catch cond div end "
                    "fun if let not of or orelse query receive rem try when xor"),
                   (1, "Built-in functions", "abs apply atom_to_list binary_to_list element "
                                             "erlang exit float hd integer_to_list is_atom "
                                             "is_list length link list_to_atom make_ref node "
                                             "now pid self setelement size spawn spawn_link "
                                             "throw tl trunc tuple_to_list")],
         cl="%"),
    Lang(54, "Octave", "oct", "MATLAB",
         keywords=[(0, "Keywords",
                    "break case catch continue do else elseif end end_try_catch end_unwind_protect "
                    "endfor endfunction endif endswitch endwhile for function global if "
                    "otherwise persistent return switch try until unwind_protect "
                    "unwind_protect_cleanup while")],
         cl="#", cs="%{", ce="%}"),
    Lang(55, "Transact-SQL", "tsql", "MSSQL",
         keywords=[(0, "Statements", SQL_KEYWORDS + " go tran print raiserror waitfor "
                                                    "nocount top output inserted deleted"),
                   (1, "Data types", "bigint binary bit char cursor date datetime datetime2 "
                                     "decimal float image int money nchar ntext numeric "
                                     "nvarchar real smalldatetime smallint smallmoney "
                                     "sql_variant text timestamp tinyint uniqueidentifier "
                                     "varbinary varchar xml"),
                   (3, "System stored procedures", "sp_addlogin sp_adduser sp_configure "
                                                   "sp_help sp_helpdb sp_helptext sp_who "
                                                   "sp_rename sp_executesql")],
         cl="--", cs="/*", ce="*/"),
    Lang(56, "Verilog", "v vh sv svh", "V", tp="Verilog",
         keywords=[(0, "Primary keywords",
                    "always and assign automatic begin buf bufif0 bufif1 case casex casez cmos "
                    "deassign default defparam disable edge else end endcase endfunction "
                    "endgenerate endmodule endprimitive endspecify endtable endtask event for "
                    "force forever fork function generate genvar if ifnone initial inout input "
                    "integer join localparam macromodule module nand negedge nmos nor not "
                    "notif0 notif1 or output parameter pmos posedge primitive pull0 pull1 "
                    "pulldown pullup real realtime reg release repeat signed specify "
                    "specparam strong0 strong1 supply0 supply1 table task time tran tri tri0 "
                    "tri1 triand trior trireg unsigned wait wand while wire wor xnor xor"),
                   (1, "System tasks", "$display $finish $monitor $stop $time $write $readmemh "
                                       "$readmemb $random $dumpfile $dumpvars $fopen $fclose "
                                       "$fdisplay $fwrite $strobe")],
         cl="//", cs="/*", ce="*/"),
    Lang(57, "KiXtart", "kix", "KIX",
         keywords=[(0, "Keywords", "? and beep big break call cd cls color cookie1 copy debug "
                                   "del dim display do each else endfunction endif endselect "
                                   "exit flushkb for function get gets global go gosub goto "
                                   "if include loop md move next not on or password play "
                                   "quit rd redim return run select set setl setm settime "
                                   "shell sleep small until use while"),
                   (2, "Functions", "abs addkey addprinterconnection addprogramgroup "
                                    "asc at chr dir exist expandenvironmentvars getfileattr "
                                    "ingroup instr lcase left len ltrim messagebox readvalue "
                                    "right rtrim split substr trim ucase writevalue")],
         cl=";", cs="/*", ce="*/"),
    Lang(59, "Specman E", "specman", "SN",
         keywords=[(0, "Keywords", "struct unit extend type keep when is also first only "
                                   "var method event on expect check that emit sync wait "
                                   "if then else case for each in do while return gen "
                                   "all of not and or TRUE FALSE NULL me it index")],
         cl="--"),
    Lang(60, "AutoIt", "au3", "AU3", tp="AutoIt",
         keywords=[(0, "Keywords", "and byref case const continuecase continueloop default dim "
                                   "do else elseif endfunc endif endselect endswitch endwith "
                                   "enum exit exitloop false for func global if in local next "
                                   "not or redim return select static step switch then to "
                                   "true until wend while with"),
                   (1, "Functions", "abs asc chr consolewrite dircreate fileclose fileopen "
                                    "filereadline filewrite msgbox run runwait send sleep "
                                    "stringinstr stringleft stringlen stringreplace "
                                    "stringright stringsplit stringtrimleft winactivate "
                                    "winclose winwait winwaitactive"),
                   (2, "Macros", "@crlf @cr @lf @tab @error @extended @scriptdir @workingdir "
                                 "@tempdir @desktopdir @year @mon @mday @hour @min @sec")],
         cl=";", cs="#cs", ce="#ce"),
    Lang(61, "APDL", "mac apdl", "APDL",
         keywords=[(0, "Processors", "/prep7 /solu /post1 /post26 /aux2 /aux3 /aux12 /aux15 "
                                     "/opt finish /clear /exit"),
                   (1, "Commands", "k l a v n e et mp r real type mat esize lesize amesh "
                                   "vmesh d f sf solve antype nsel esel ksel asel allsel "
                                   "get set prnsol plnsol")],
         cl="!"),
    Lang(62, "Shell", "sh bsh bash ksh zsh profile bashrc", "SH", tp="Sh",
         keywords=[(0, "Keywords", BASH_KEYWORDS)], cl="#"),
    Lang(63, "ASN.1", "asn1 asn", "ASN1",
         keywords=[(0, "Keywords", "ABSENT ALL APPLICATION AUTOMATIC BEGIN BY CHOICE "
                                   "COMPONENTS CONSTRAINED DEFAULT DEFINITIONS END ENUMERATED "
                                   "EXCEPT EXPLICIT EXPORTS EXTENSIBILITY FROM IDENTIFIER "
                                   "IMPLICIT IMPLIED IMPORTS INCLUDES MAX MIN OF OPTIONAL "
                                   "PRESENT PRIVATE SET SIZE TAGS UNIVERSAL WITH"),
                   (1, "Attributes", "BIT BOOLEAN INTEGER NULL OBJECT OCTET REAL SEQUENCE STRING "
                                     "TRUE FALSE"),
                   (2, "Descriptors", "IA5String PrintableString UTF8String NumericString "
                                      "VisibleString BMPString UniversalString GeneralizedTime "
                                      "UTCTime")],
         cl="--"),
    Lang(64, "VHDL", "vhd vhdl", "VHDL", tp="VHDL",
         keywords=[(0, "Keywords",
                    "access after alias all architecture array assert attribute begin block "
                    "body buffer bus case component configuration constant disconnect downto "
                    "else elsif end entity exit file for function generate generic group "
                    "guarded if impure in inertial inout is label library linkage literal loop "
                    "map new next null of on open others out package port postponed procedure "
                    "process pure range record register reject report return select severity "
                    "shared signal subtype then to transport type unaffected units until use "
                    "variable wait when while with"),
                   (1, "Operators", "abs and mod nand nor not or rem rol ror sla sll sra srl "
                                    "xnor xor"),
                   (4, "Standard types", "bit bit_vector boolean character integer natural "
                                         "positive real std_logic std_logic_vector std_ulogic "
                                         "signed unsigned string time")],
         cl="--"),
    Lang(65, "OCaml", "ml mli", "CAML", tp="OCaml",
         keywords=[(0, "Keywords",
                    "and as assert begin class constraint do done downto else end exception "
                    "external false for fun function functor if in include inherit initializer "
                    "lazy let match method module mutable new nonrec object of open or private "
                    "rec sig struct then to true try type val virtual when while with")],
         cs="(*", ce="*)"),
    Lang(66, "BlitzBasic", "bb", "B",
         keywords=[(0, "Keywords", BASIC_KEYWORDS + " graphics cls flip waitkey field local "
                                                    "new each insert delete first last before "
                                                    "after")], cl=";"),
    Lang(67, "PureBasic", "pb pbi", "B",
         keywords=[(0, "Keywords", "and break case continue data datasection declare default "
                                   "define dim else elseif enddatasection endif endenumeration "
                                   "endprocedure endselect endstructure enumeration for "
                                   "foreach forever global gosub goto if includefile macro "
                                   "endmacro newlist next not or procedure procedurereturn "
                                   "protected repeat return select shared static step "
                                   "structure to until wend while xor")],
         cl=";"),
    Lang(68, "Haskell", "hs lhs", "HA", tp="Haskell",
         keywords=[(0, "Keywords", "case class data default deriving do else foreign if import "
                                   "in infix infixl infixr instance let module newtype of then "
                                   "type where forall qualified as hiding")],
         cl="--", cs="{-", ce="-}"),
    Lang(70, "TADS 3", "t", "T3",
         keywords=[(0, "Keywords", "break case catch class continue default delegated do else "
                                   "enum export extern finally for foreach function goto if "
                                   "inherited intrinsic local modify new nil object operator "
                                   "property propertyset replace return self static switch "
                                   "template throw token transient true try while"),
                   (1, "Directives", "#charset #define #else #endif #error #if #ifdef "
                                     "#ifndef #include #line #pragma #undef")],
         cl="//", cs="/*", ce="*/"),
    Lang(71, "REBOL", "r reb", "REBOL",
         keywords=[(0, "Keywords", "about abs all and any append ask attempt break case catch "
                                   "change clear compose context copy do does either else "
                                   "exit find first foreach forever form func function get "
                                   "if insert join last length? loop make mold not or parse "
                                   "pick poke print probe prin quit read reduce remove "
                                   "repeat return reverse select set skip sort switch "
                                   "throw to trim try until unset use wait while write")],
         cl=";"),
    Lang(72, "Smalltalk", "st", "ST",
         keywords=[(0, "Special selectors", "ifTrue: ifFalse: whileTrue: whileFalse: "
                                            "ifNil: ifNotNil: timesRepeat: to:do: do: "
                                            "collect: select: reject: inject:into: new "
                                            "value value: yourself printString")],
         cs="\"", ce="\""),
    Lang(73, "FlagShip", "prg", "FS",
         keywords=[(0, "Keywords", "begin case do else elseif end endcase enddo endif exit "
                                   "field for function if local loop memvar next otherwise "
                                   "parameters private procedure public return sequence "
                                   "static while with"),
                   (1, "Functions", "alias alltrim asc at ctod date dtoc empty eof file len "
                                    "left lower ltrim max min recno replicate right round "
                                    "rtrim space str substr time trim type upper val")],
         cl="//", cs="/*", ce="*/"),
    Lang(74, "Csound", "orc sco csd", "CSOUND",
         keywords=[(0, "Opcodes", "oscil oscili poscil linseg expseg line expon rand randh "
                                  "randi buzz gbuzz pluck foscil loscil outs out outq "
                                  "reverb delay delayr delayw tone atone reson butterlp "
                                  "butterhp moogladder table tablei phasor"),
                   (1, "Header statements", "instr endin opcode endop sr kr ksmps nchnls "
                                            "0dbfs")],
         cl=";", cs="/*", ce="*/"),
    Lang(75, "FreeBasic", "bi", "B",
         keywords=[(0, "Keywords", BASIC_KEYWORDS + " namespace using scope end_scope "
                                                    "operator constructor destructor ptr "
                                                    "ulong ulongint longint ubyte ushort "
                                                    "zstring wstring")],
         cl="'", cs="/'", ce="'/"),
    Lang(76, "Inno Setup", "iss isl", "INNO",
         keywords=[(0, "Sections", "code components custommessages dirs files icons ini "
                                   "installdelete langoptions languages messages registry run "
                                   "setup tasks types uninstalldelete uninstallrun"),
                   (1, "Keywords", "appname appversion appverbosename apppublisher "
                                   "defaultdirname defaultgroupname outputbasefilename "
                                   "compression solidcompression privilegesrequired source "
                                   "destdir flags name filename parameters workingdir "
                                   "description root subkey valuetype valuename valuedata"),
                   (2, "Preprocessor directives", "define dim else elif endif error expr if "
                                                  "ifdef ifndef include insert pragma sub "
                                                  "undef"),
                   (3, "Pascal keywords", PASCAL_KEYWORDS)],
         cl=";", cs="{", ce="}"),
    Lang(77, "Opal", "impl sign", "OPAL",
         keywords=[(0, "Keywords", "ALL AND ANDIF ANY AS ASSERT AXM COMPLETELY DATA DEF "
                                   "DERIVE DFD DISCRIMINATORS ELSE EX EXTENDS FI FIX FUN IF "
                                   "IMPLEMENTATION IMPLIES IMPORT IN INHERIT INJECTIONS "
                                   "INTERFACE LAW LAZY LEFTASSOC LET MODULE NOT NOTIN "
                                   "ONLY OR ORIF OTHERWISE POST PRE PRED PRIORITY PROPERTIES "
                                   "REALIZES REQUIRE RIGHTASSOC SELECTORS SIGNATURE SORT "
                                   "SPC SPEC SPECIFICATION STRUCTURE THE THEN THEORY THM "
                                   "TYPE UNIQ WHERE"),
                   (1, "Sorts", "aEntry agent align anyName bag bool bstree char denotation "
                                "int nat real seq set string void")],
         cl="--", cs="/*", ce="*/"),
    Lang(78, "SPICE", "cir spi sp spice", "SPICE",
         keywords=[(0, "Commands", ".ac .dc .end .ends .four .ic .include .lib .model .nodeset "
                                   ".noise .op .option .options .param .plot .print .probe "
                                   ".save .sens .subckt .temp .tf .tran"),
                   (1, "Functions", "sin pulse pwl exp sffm am abs sqrt log exp")],
         cl="*"),
    Lang(79, "D", "d di", "D", tp="D",
         keywords=[(0, "Primary keywords",
                    "abstract alias align asm assert auto body bool break byte case cast catch "
                    "cdouble cent cfloat char class const continue creal dchar debug default "
                    "delegate delete deprecated do double else enum export extern false final "
                    "finally float for foreach foreach_reverse function goto idouble if "
                    "ifloat immutable import in inout int interface invariant ireal is lazy "
                    "long macro mixin module new nothrow null out override package pragma "
                    "private protected public pure real ref return scope shared short static "
                    "struct super switch synchronized template this throw true try typeid "
                    "typeof ubyte ucent uint ulong union unittest ushort version void wchar "
                    "while with")],
         cl="//", cs="/*", ce="*/"),
    Lang(80, "CMake", "cmake", "CMAKE", tp="CMake",
         keywords=[(0, "Commands",
                    "add_compile_options add_custom_command add_custom_target add_definitions "
                    "add_dependencies add_executable add_library add_subdirectory add_test "
                    "cmake_minimum_required configure_file else elseif enable_testing endforeach "
                    "endfunction endif endmacro endwhile execute_process file find_library "
                    "find_package find_path find_program foreach function get_filename_component "
                    "if include include_directories install link_directories list macro "
                    "message option project return set set_property set_target_properties "
                    "string target_compile_definitions target_compile_options "
                    "target_include_directories target_link_libraries unset while"),
                   (1, "Parameters", "ALL AND BOOL CACHE COMMAND DEPENDS DEFINED FORCE INTERFACE "
                                     "NOT OR OUTPUT PATH PRIVATE PUBLIC REQUIRED SHARED STATIC "
                                     "STRING TARGET VERSION")],
         cl="#"),
    Lang(81, "GAP", "g gd gi gap", "GAP",
         keywords=[(0, "Keywords 1", "and break continue do elif else end false fi for function "
                                     "if in local mod not od or quit rec repeat return then "
                                     "true until while"),
                   (1, "Keywords 2", "Print Length List Size Group Add Append Filtered First "
                                     "ForAll ForAny Sum Product IsBound Unbind")],
         cl="#"),
    Lang(82, "PL/M", "plm", "PLM",
         keywords=[(0, "Keywords", "address and at based by byte call case data declare disable "
                                   "do else enable end eof go goto halt if initial interrupt "
                                   "label literally minus mod not or plus procedure public "
                                   "reentrant return structure then to while xor external "
                                   "integer real pointer word dword")],
         cs="/*", ce="*/"),
    Lang(83, "Progress", "p w i", "ABL",
         keywords=[(0, "Keywords", "accumulate and as assign available avail begins buffer by "
                                   "can-find case class create define def delete display do "
                                   "each else end error find first for form frame function "
                                   "if input integer label last leave like message new next "
                                   "no-error no-lock not or output procedure query repeat "
                                   "return run save set skip then to transaction undo update "
                                   "view when where while with")],
         cs="/*", ce="*/"),
    Lang(84, "Abaqus", "inp", "ABAQUS", tp="Abaqus",
         keywords=[(0, "Keywords", "*heading *node *element *nset *elset *material *elastic "
                                   "*density *plastic *solid *shell *beam *section *boundary "
                                   "*step *static *dynamic *end *cload *dload *output "
                                   "*include *parameter *amplitude *initial"),
                   (1, "Options", "type elset nset material name generate input op")],
         cl="**"),
    Lang(85, "Asymptote", "asy", "ASY",
         keywords=[(0, "Keywords", "and break case continue default do else for if import "
                                   "include new null operator return static struct this true "
                                   "false typedef unravel var while access from"),
                   (1, "Types and functions", "int real bool string pair triple path guide pen "
                                              "picture transform frame draw fill filldraw "
                                              "label dot size unitsize shipout")],
         cl="//", cs="/*", ce="*/"),
    Lang(86, "R", "R Rprofile", "R", tp="R",
         keywords=[(0, "Language keywords", "break else FALSE for function if in Inf NA NaN "
                                            "next NULL repeat return TRUE while"),
                   (1, "Base functions", "c cat data.frame factor library list matrix mean "
                                         "names nrow ncol paste print rep require sapply "
                                         "lapply apply seq sum summary vector")],
         cl="#"),
    Lang(87, "Magik", "magik", "MAGIK",
         keywords=[(0, "Accessors", "_and _andif _block _catch _class _constant _continue "
                                    "_dynamic _else _elif _endblock _endcatch _endif "
                                    "_endloop _endmethod _endproc _endprotect _endtry "
                                    "_false _finally _for _gather _global _if _import _is "
                                    "_isnt _leave _local _loop _loopbody _maybe _method "
                                    "_not _or _orif _over _package _pragma _private _proc "
                                    "_protect _protection _recursive _return _scatter _self "
                                    "_super _then _throw _true _try _unset _when _while"),
                   (1, "Pragmatic", "def_slotted_exemplar def_mixin define_method_target "
                                    "define_slot_access")],
         cl="#"),
    Lang(88, "PowerShell", "ps1 psm1 psd1", "POWERSHELL", tp="PowerShell",
         keywords=[(0, "Commands", "begin break catch class continue data do dynamicparam else "
                                   "elseif end enum exit filter finally for foreach from "
                                   "function if in param process return switch throw trap try "
                                   "until using while"),
                   (1, "Cmdlets", "add-content clear-host copy-item export-csv foreach-object "
                                  "get-childitem get-command get-content get-date get-help "
                                  "get-item get-process get-service import-csv import-module "
                                  "invoke-command invoke-expression measure-object move-item "
                                  "new-item new-object out-file out-host read-host remove-item "
                                  "rename-item select-object set-content set-item "
                                  "set-location sort-object start-process stop-process "
                                  "test-path where-object write-error write-host "
                                  "write-output write-verbose write-warning"),
                   (2, "Aliases", "cd cls copy cp del dir echo gci gc ls mv pwd rm type")],
         cl="#", cs="<#", ce="#>"),
    Lang(89, "Java", "java jav", "C", tp="Java",
         keywords=[(0, "Keywords", JAVA_KEYWORDS), (1, "Method markers", JAVA_METHOD_MARKERS),
                   (2, "Documentation comment keywords", JAVADOC), (3, "Classes", JAVA_CLASSES)],
         cl="//", cs="/*", ce="*/"),
    Lang(90, "JavaScript", "js mjs cjs jsx json", "C", tp="JavaScript",
         keywords=[(0, "Keywords", JS_KEYWORDS), (1, "Global objects", JS_GLOBALS),
                   (2, "Documentation comment keywords",
                    "param returns return type typedef property example see since throws "
                    "deprecated author class constructor module namespace private public")],
         cl="//", cs="/*", ce="*/"),
    Lang(91, "JSP", "jsp jspf jspx tag", HTML_STYLES, tp="Java", sb=8,
         keywords=[(0, "Server-Side Programming keywords", JAVA_KEYWORDS)],
         cl="//", cs="<%--", ce="--%>"),
]

# ---------------------------------------------------------------- snippets
# (name, abbreviation, text). Line ends are written as the shipped file needs them.

SNIPPETS = {
    3: [
        ("for loop", "for", "for (int i = 0; i < n; ++i) {\n\t\n}"),
        ("if else", "ife", "if (condition) {\n\t\n} else {\n\t\n}"),
        ("include guard", "guard", "#ifndef NAME_H\n#define NAME_H\n\n\n\n#endif  // NAME_H\n"),
        ("main", "main", "int main(int argc, char* argv[])\n{\n\t\n\treturn 0;\n}\n"),
        ("printf", "pf", "printf(\"%d\\n\", value);"),
        ("class", "class", "class Name {\npublic:\n\tName();\n\t~Name();\n\nprivate:\n\t\n};\n"),
        ("switch", "switch", "switch (value) {\ncase 0:\n\tbreak;\ndefault:\n\tbreak;\n}"),
    ],
    89: [
        ("class", "class", "public class Name {\n\n\tpublic Name() {\n\t}\n}\n"),
        ("main", "main", "public static void main(String[] args) {\n\t\n}"),
        ("for each", "fore", "for (Object item : items) {\n\t\n}"),
        ("println", "sop", "System.out.println();"),
        ("try catch", "try", "try {\n\t\n} catch (Exception e) {\n\te.printStackTrace();\n}"),
    ],
    90: [
        ("function", "fn", "function name(args) {\n\t\n}"),
        ("arrow function", "af", "const name = (args) => {\n\t\n};"),
        ("for loop", "for", "for (let i = 0; i < items.length; i++) {\n\t\n}"),
        ("console.log", "log", "console.log();"),
        ("event listener", "ael", "element.addEventListener('click', (event) => {\n\t\n});"),
    ],
    30: [
        ("php block", "php", "<?php\n\n?>"),
        ("foreach", "fore", "foreach ($items as $key => $value) {\n\t\n}"),
        ("function", "fn", "function name($args)\n{\n\t\n}"),
        ("class", "class", "class Name\n{\n\tpublic function __construct()\n\t{\n\t}\n}\n"),
        ("echo html", "eh", "echo htmlspecialchars($value, ENT_QUOTES, 'UTF-8');"),
    ],
    4: [
        ("html5 page", "html", "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n\t<meta charset=\"utf-8\">\n"
                               "\t<title></title>\n</head>\n<body>\n\t\n</body>\n</html>\n"),
        ("link stylesheet", "css", "<link rel=\"stylesheet\" href=\"style.css\">"),
        ("script", "script", "<script src=\"script.js\"></script>"),
        ("table", "table", "<table>\n\t<tr>\n\t\t<th></th>\n\t</tr>\n\t<tr>\n\t\t<td></td>\n\t</tr>\n</table>"),
        ("unordered list", "ul", "<ul>\n\t<li></li>\n</ul>"),
        ("anchor", "a", "<a href=\"\"></a>"),
    ],
    2: [
        ("main guard", "main", "if __name__ == \"__main__\":\n    main()\n"),
        ("def", "def", "def name(args):\n    \"\"\"\"\"\"\n    pass\n"),
        ("class", "class", "class Name:\n    def __init__(self):\n        pass\n"),
        ("with open", "wo", "with open(path, encoding=\"utf-8\") as f:\n    text = f.read()\n"),
        ("try except", "try", "try:\n    pass\nexcept Exception as error:\n    raise\n"),
    ],
    7: [
        ("select", "sel", "SELECT *\nFROM table_name\nWHERE condition;"),
        ("insert", "ins", "INSERT INTO table_name (column1, column2)\nVALUES (value1, value2);"),
        ("update", "upd", "UPDATE table_name\nSET column1 = value1\nWHERE condition;"),
        ("create table", "ct", "CREATE TABLE table_name (\n\tid INTEGER PRIMARY KEY,\n\tname VARCHAR(100) NOT NULL\n);"),
        ("inner join", "join", "SELECT a.*, b.*\nFROM table_a a\nINNER JOIN table_b b ON b.a_id = a.id;"),
    ],
    62: [
        ("shebang", "sb", "#!/bin/sh\nset -eu\n"),
        ("if", "if", "if [ -f \"$file\" ]; then\n\t\nfi"),
        ("for", "for", "for item in \"$@\"; do\n\techo \"$item\"\ndone"),
        ("while read", "wr", "while IFS= read -r line; do\n\techo \"$line\"\ndone < \"$file\""),
        ("function", "fn", "name() {\n\tlocal arg=\"$1\"\n\t\n}"),
        ("case", "case", "case \"$1\" in\n\tstart)\n\t\t;;\n\t*)\n\t\techo \"usage: $0 start\" >&2\n\t\texit 1\n\t\t;;\nesac"),
    ],
}
