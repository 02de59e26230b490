// Writes the reference page of each QML type of the module SevenSegment, for
// doxygen, which knows no QML: the import line, the properties with their
// QML type, default and text, the signals, the methods, an example and the
// detailed description, as Qt's reference shows a QML type.
//
// What a type has comes from the module itself: each type is made in a QML
// engine, as a QML program makes it, and its meta-object lists its
// properties, signals and methods; the defaults are what the new item holds.
// The texts come from the type's header: the class comment, each
// Q_PROPERTY's line and its READ function's comment, the comments of the
// signals and methods, the ///< comments of enum values. The example is
// docs/qml/<Type>.qml, a file qmllint checks (tests/package/deb.sh). A
// property, signal or method without text, or a type without an example,
// fails the run, naming it.
//
// Usage: sevseg-qmldoc IMPORT_DIR EXAMPLE_DIR OUTPUT_DIR HEADER...
//   IMPORT_DIR holds the module (the build tree's qml folder).

#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMetaEnum>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QTextStream>

#include <charconv>
#include <cstdio>
#include <memory>
#include <set>

namespace {

int Errors = 0;

void Error(const QString& Where, const QString& What) {
    std::fprintf(stderr, "%s: %s\n", qPrintable(Where), qPrintable(What));
    ++Errors;
}

// A header's lines, and the /// comment above any of them.
struct Header {
    QString Path;
    QStringList Lines;

    bool IsComment(int Line) const { return Lines[Line].trimmed().startsWith("///"); }

    // The /// lines right above line At, paragraphs and the indentation of
    // code kept, as doxygen reads them.
    QString CommentAbove(int At) const {
        int First = At;
        while (First > 0 && IsComment(First - 1))
            --First;
        QStringList Text;
        for (int I = First; I < At; ++I) {
            QString Line = Lines[I].trimmed().mid(3);
            if (Line.startsWith(' ')) Line.remove(0, 1);
            Text << Line;
        }
        return Text.join('\n').trimmed();
    }

    // A Q_PROPERTY declaration, which may go on over several lines.
    struct Property {
        int Line = -1;
        QString Read, Write, Notify;
    };
    Property FindProperty(const QString& Name) const {
        static const QRegularExpression Head(R"(Q_PROPERTY\s*\(\s*(.+?)\s+(\w+)\s+READ\s+(\w+))");
        for (int I = 0; I < Lines.size(); ++I) {
            if (!Lines[I].trimmed().startsWith("Q_PROPERTY")) continue;
            QString Text;
            for (int J = I; J < Lines.size(); ++J) {
                Text += ' ' + Lines[J].trimmed();
                if (Text.endsWith(')')) break;
            }
            const auto M = Head.match(Text);
            if (!M.hasMatch() || M.captured(2) != Name) continue;
            Property Found{I, M.captured(3), {}, {}};
            if (const auto W = QRegularExpression(R"(\bWRITE\s+(\w+))").match(Text); W.hasMatch())
                Found.Write = W.captured(1);
            if (const auto N = QRegularExpression(R"(\bNOTIFY\s+(\w+))").match(Text); N.hasMatch())
                Found.Notify = N.captured(1);
            return Found;
        }
        return {};
    }

    // The first line after From (outside comments) that Pattern matches.
    int Find(const QRegularExpression& Pattern, int From = 0) const {
        for (int I = From; I < Lines.size(); ++I)
            if (!Lines[I].trimmed().startsWith("//") && Pattern.match(Lines[I]).hasMatch())
                return I;
        return -1;
    }

    // The comment of the first declaration of function Name.
    QString FunctionComment(const QString& Name) const {
        const int Line = Find(QRegularExpression(
            QStringLiteral("(^|[\\s*&:])%1\\s*\\(").arg(QRegularExpression::escape(Name))));
        if (Line < 0 || Lines[Line].contains("Q_PROPERTY")) return {};
        return CommentAbove(Line);
    }

    // The ///< comment after enum value Key.
    QString EnumValueComment(const QString& Key) const {
        const QRegularExpression Pattern(
            QStringLiteral("^\\s*%1\\b[^/]*///<\\s*(.*)$").arg(QRegularExpression::escape(Key)));
        for (const QString& Line : Lines)
            if (const auto M = Pattern.match(Line); M.hasMatch()) return M.captured(1).trimmed();
        return {};
    }
};

// The QML name of a C++ type.
QString QmlType(const QMetaType& Type, const QMetaEnum* Enum = nullptr) {
    if (Enum) return "enumeration";
    switch (Type.id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
        return "int";
    case QMetaType::Double:
    case QMetaType::Float:
        return "real";
    case QMetaType::Bool:
        return "bool";
    case QMetaType::QString:
        return "string";
    case QMetaType::QColor:
        return "color";
    case QMetaType::QVariant:
        return "var";
    case QMetaType::QUrl:
        return "url";
    case QMetaType::QSizeF:
    case QMetaType::QSize:
        return "size";
    case QMetaType::QPointF:
    case QMetaType::QPoint:
        return "point";
    case QMetaType::QRectF:
    case QMetaType::QRect:
        return "rect";
    case QMetaType::Void:
        return "void";
    default:
        return QString::fromLatin1(Type.name());
    }
}

QString Html(QString Text) {
    return Text.replace('&', "&amp;").replace('<', "&lt;").replace('>', "&gt;");
}

// A value as a QML program writes it.
QString QmlValue(const QVariant& Value, const QMetaProperty& Property, const QString& TypeName) {
    if (Property.isEnumType()) {
        const QMetaEnum Enum = Property.enumerator();
        return TypeName + '.' + QString::fromLatin1(Enum.valueToKey(Value.toInt()));
    }
    switch (Value.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        // A length or opacity kept as float reads back as the double nearest
        // it (0.100000001...); it is written as the float it is.
        const double Number = Value.toDouble();
        char Text[64];
        const auto End = double(float(Number)) == Number
                             ? std::to_chars(Text, Text + sizeof Text, float(Number)).ptr
                             : std::to_chars(Text, Text + sizeof Text, Number).ptr;
        return QString::fromLatin1(Text, End - Text);
    }
    case QMetaType::Bool:
        return Value.toBool() ? "true" : "false";
    case QMetaType::QString:
        return '"' + Value.toString() + '"';
    case QMetaType::QColor: {
        const QColor Color = Value.value<QColor>();
        return '"' + Color.name(Color.alpha() == 255 ? QColor::HexRgb : QColor::HexArgb) + '"';
    }
    default:
        return Value.toString();
    }
}

QString Anchor(const QString& Page, const QString& Kind, const QString& Name) {
    return Page + '-' + Kind + '-' + Name.toLower();
}

// A method's parameters in QML's words.
QString Parameters(const QMetaMethod& Method) {
    QStringList Parts;
    for (int I = 0; I < Method.parameterCount(); ++I)
        Parts << QmlType(Method.parameterMetaType(I)) + ' ' +
                     QString::fromLatin1(Method.parameterNames().at(I));
    return Parts.join(", ");
}

struct Type {
    QString Name, Page, Brief;
};

// Writes the page of the QML type declared in Source; false if it has none.
bool WritePage(QQmlEngine& Engine, const Header& Source, const QString& ExampleDir,
               const QString& OutputDir, Type& Out) {
    // QML_NAMED_ELEMENT(Name), or QML_ELEMENT: the class's own name.
    static const QRegularExpression ElementMacro(R"(\bQML_(NAMED_)?ELEMENT\b(\((\w+)\))?)");
    const int Element = Source.Find(ElementMacro);
    if (Element < 0) return false;
    const int ClassLine =
        Source.Find(QRegularExpression(QStringLiteral(R"(^class\b.*\b(\w+)\s*:\s*public\b)")));
    if (ClassLine < 0) {
        Error(Source.Path, "a QML element outside a class");
        return false;
    }
    const QString ClassName =
        QRegularExpression(R"(\b(\w+)\s*:\s*public\b)").match(Source.Lines[ClassLine]).captured(1);
    const auto Macro = ElementMacro.match(Source.Lines[Element]);
    const QString Name = Macro.captured(1).isEmpty() ? ClassName : Macro.captured(3);
    const QString Page = "qml-" + Name.toLower();

    QQmlComponent Component(&Engine);
    Component.setData(QStringLiteral("import SevenSegment\n%1 {}\n").arg(Name).toUtf8(), QUrl());
    std::unique_ptr<QObject> Item(Component.create());
    if (!Item) {
        Error(Source.Path, "cannot make " + Name + ": " + Component.errorString());
        return false;
    }
    // The type's own members, and those of any base class of ours (Qt's
    // start with Q and are documented by Qt).
    const QMetaObject* Meta = Item->metaObject();
    const QMetaObject* Own = Meta;
    while (Own->superClass() &&
           !QString::fromLatin1(Own->superClass()->className()).section("::", -1).startsWith('Q'))
        Own = Own->superClass();
    const QString Base = QString::fromLatin1(Own->superClass()->className())
                             .replace("QQuick", "")
                             .replace("QObject", "QtObject");

    const QString ClassComment = Source.CommentAbove(ClassLine);
    Out = {Name, Page,
           ClassComment.section(QRegularExpression(R"((?<=[.!?])\s)"), 0, 0).replace('\n', ' ')};

    QString Summary, Details;
    std::set<QString> Notifiers, Writers;

    // Properties.
    Summary += "<h2 class=\"groupheader\">Properties</h2>\n<ul class=\"sevseg-qml-summary\">\n";
    Details += "<h2 class=\"groupheader\">Property Documentation</h2>\n";
    for (int I = Own->propertyOffset(); I < Meta->propertyCount(); ++I) {
        const QMetaProperty Property = Meta->property(I);
        const QString PropertyName = QString::fromLatin1(Property.name());
        if (Property.hasNotifySignal())
            Notifiers.insert(QString::fromLatin1(Property.notifySignal().name()));
        const QMetaEnum Enum = Property.enumerator();
        const QString Type = QmlType(Property.metaType(), Property.isEnumType() ? &Enum : nullptr);
        // The READ function's comment says most; the Q_PROPERTY line is the
        // summary.
        const Header::Property Declared = Source.FindProperty(PropertyName);
        const QString Brief = Declared.Line >= 0 ? Source.CommentAbove(Declared.Line) : QString();
        QString Text =
            Source.FunctionComment(Declared.Read.isEmpty() ? PropertyName : Declared.Read);
        if (Text.isEmpty()) Text = Brief;
        if (Text.isEmpty()) Error(Source.Path, Name + "." + PropertyName + " has no text");
        // Its setter is not listed again as a method.
        if (!Declared.Write.isEmpty()) Writers.insert(Declared.Write);
        const QString Id = Anchor(Page, "prop", PropertyName);
        const QString Flags =
            Property.isWritable() ? "" : " <span class=\"sevseg-qml-flag\">[read-only]</span>";
        Summary += QStringLiteral("<li><a href=\"#%1\"><b>%2</b></a> : %3%4</li>\n")
                       .arg(Id, PropertyName, Type, Flags);
        Details += QStringLiteral(
                       "\\anchor %1\n<div class=\"sevseg-qml-member\"><b>%2</b> : %3%4"
                       "<span class=\"sevseg-qml-default\">default: <code>%5</code></span></div>\n")
                       .arg(Id, PropertyName, Type, Flags,
                            Html(QmlValue(Property.read(Item.get()), Property, Name)));
        Details += "<div class=\"sevseg-qml-text\">\n\n" + Text + "\n";
        if (Property.isEnumType()) {
            Details += "\n<table class=\"sevseg-qml-enum\">\n";
            for (int K = 0; K < Enum.keyCount(); ++K) {
                const QString Key = QString::fromLatin1(Enum.key(K));
                const QString KeyText = Source.EnumValueComment(Key);
                if (KeyText.isEmpty()) Error(Source.Path, Name + "." + Key + " has no text");
                Details += QStringLiteral("<tr><td><code>%1.%2</code></td><td>%3</td></tr>\n")
                               .arg(Name, Key, KeyText);
            }
            Details += "</table>\n";
        }
        Details += "\n</div>\n";
    }
    Summary += "</ul>\n";

    // Signals other than the properties' notifiers, then methods: what QML
    // can call that is not a property's setter.
    QString SignalSummary, SignalDetails, MethodSummary, MethodDetails;
    for (int I = Own->methodOffset(); I < Meta->methodCount(); ++I) {
        const QMetaMethod Method = Meta->method(I);
        const QString MethodName = QString::fromLatin1(Method.name());
        if (Method.access() != QMetaMethod::Public || MethodName.startsWith('_')) continue;
        const bool IsSignal = Method.methodType() == QMetaMethod::Signal;
        if (IsSignal && Notifiers.count(MethodName)) continue;
        if (!IsSignal && Writers.count(MethodName)) continue;
        if (!IsSignal && Method.methodType() != QMetaMethod::Slot &&
            Method.methodType() != QMetaMethod::Method)
            continue;
        const QString Text = Source.FunctionComment(MethodName);
        if (Text.isEmpty()) Error(Source.Path, Name + "." + MethodName + "() has no text");
        const QString Id = Anchor(Page, IsSignal ? "signal" : "method", MethodName);
        if (IsSignal) {
            const QString Handler = "on" + MethodName.left(1).toUpper() + MethodName.mid(1);
            SignalSummary += QStringLiteral("<li><a href=\"#%1\"><b>%2</b></a>(%3)</li>\n")
                                 .arg(Id, MethodName, Parameters(Method));
            SignalDetails +=
                QStringLiteral("\\anchor %1\n<div class=\"sevseg-qml-member\"><b>%2</b>(%3)</div>\n"
                               "<div class=\"sevseg-qml-text\">\n\n%4\n\nThe handler is "
                               "<code>%5</code>.\n\n</div>\n")
                    .arg(Id, MethodName, Parameters(Method), Text, Handler);
        } else {
            const QString Returns = QmlType(Method.returnMetaType());
            const QString Prefix = Returns == "void" ? QString() : Returns + ' ';
            MethodSummary += QStringLiteral("<li>%1<a href=\"#%2\"><b>%3</b></a>(%4)</li>\n")
                                 .arg(Prefix, Id, MethodName, Parameters(Method));
            MethodDetails +=
                QStringLiteral(
                    "\\anchor %1\n<div class=\"sevseg-qml-member\">%2<b>%3</b>(%4)</div>\n"
                    "<div class=\"sevseg-qml-text\">\n\n%5\n\n</div>\n")
                    .arg(Id, Prefix, MethodName, Parameters(Method), Text);
        }
    }
    if (!SignalSummary.isEmpty()) {
        Summary += "<h2 class=\"groupheader\">Signals</h2>\n<ul class=\"sevseg-qml-summary\">\n" +
                   SignalSummary + "</ul>\n";
        Details += "<h2 class=\"groupheader\">Signal Documentation</h2>\n" + SignalDetails;
    }
    if (!MethodSummary.isEmpty()) {
        Summary += "<h2 class=\"groupheader\">Methods</h2>\n<ul class=\"sevseg-qml-summary\">\n" +
                   MethodSummary + "</ul>\n";
        Details += "<h2 class=\"groupheader\">Method Documentation</h2>\n" + MethodDetails;
    }

    QFile ExampleFile(QDir(ExampleDir).filePath(Name + ".qml"));
    if (!ExampleFile.open(QIODevice::ReadOnly)) {
        Error(Source.Path, Name + " has no example: write " + ExampleFile.fileName());
        return false;
    }
    // The example without its leading comment lines, which say why it exists.
    QStringList Example = QString::fromUtf8(ExampleFile.readAll()).split('\n');
    while (!Example.isEmpty() && Example.first().startsWith("//"))
        Example.removeFirst();

    QString Text;
    QTextStream Page_(&Text);
    Page_ << "/**\n\\page " << Page << ' ' << Name << " QML Type\n\n"
          << "<table class=\"sevseg-qml-header\">\n"
          << "<tr><td>Import Statement:</td><td><code>import %SevenSegment</code></td></tr>\n"
          << "<tr><td>Inherits:</td><td><code>" << Base << "</code> (QtQuick)</td></tr>\n"
          << "<tr><td>C++ class:</td><td>SevenSegment::" << ClassName << "</td></tr>\n"
          << "</table>\n\n"
          << Out.Brief << "\n\n"
          << Summary << "\n"
          << "<h2 class=\"groupheader\">Example</h2>\n\n\\code{.qml}\n"
          << Example.join('\n').trimmed() << "\n\\endcode\n\n"
          << "<h2 class=\"groupheader\">Detailed Description</h2>\n\n"
          << ClassComment << "\n\n"
          << Details << "\n*/\n";
    QFile Output(QDir(OutputDir).filePath(Page + ".dox"));
    if (!Output.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        Error(Output.fileName(), "cannot write");
        return false;
    }
    Output.write(Text.toUtf8());
    return true;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication App(argc, argv);
    const QStringList Args = App.arguments();
    if (Args.size() < 5) {
        std::fprintf(stderr, "usage: sevseg-qmldoc IMPORT_DIR EXAMPLE_DIR OUTPUT_DIR HEADER...\n");
        return 2;
    }
    QQmlEngine Engine;
    Engine.addImportPath(Args[1]);
    QDir().mkpath(Args[3]);

    QList<Type> Types;
    for (int I = 4; I < Args.size(); ++I) {
        QFile File(Args[I]);
        if (!File.open(QIODevice::ReadOnly)) {
            Error(Args[I], "cannot read");
            continue;
        }
        Header Source{Args[I], QString::fromUtf8(File.readAll()).split('\n')};
        Type Written;
        if (WritePage(Engine, Source, Args[2], Args[3], Written)) Types << Written;
    }
    std::sort(Types.begin(), Types.end(),
              [](const Type& A, const Type& B) { return A.Name < B.Name; });

    // The index of the types, a page of its own in the reference's tree.
    QString Index = "/**\n\\page qml-types QML Types\n\n"
                    "The items of the QML module %SevenSegment, which a QML file imports with\n\n"
                    "\\code{.qml}\nimport SevenSegment\n\\endcode\n\n"
                    "<table class=\"sevseg-qml-index\">\n";
    for (const Type& T : Types)
        Index += QStringLiteral("<tr><td>\\subpage %1 \"%2\"</td><td>%3</td></tr>\n")
                     .arg(T.Page, T.Name, T.Brief);
    Index += "</table>\n*/\n";
    QFile Output(QDir(Args[3]).filePath("qml-types.dox"));
    if (!Output.open(QIODevice::WriteOnly | QIODevice::Truncate))
        Error(Output.fileName(), "cannot write");
    Output.write(Index.toUtf8());
    if (Types.isEmpty()) Error(Args[1], "no QML type found");
    return Errors ? 1 : 0;
}
