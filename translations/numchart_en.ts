<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="sk">
<context>
    <name>numchart</name>
    <message>
        <source>Datum narodenia:</source>
        <translation>Date of birth:</translation>
    </message>
    <message>
        <source>Zadaj obdobie:</source>
        <translation>Period:</translation>
    </message>
    <message>
        <source>Meno a priezvisko:</source>
        <translation>Full name:</translation>
    </message>
    <message>
        <source>Tlac</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Predch.</source>
        <translation>Previous</translation>
    </message>
    <message>
        <source>Novy vypocet</source>
        <translation>New chart</translation>
    </message>
    <message>
        <source>Prepocitaj</source>
        <translation>Calculate</translation>
    </message>
    <message>
        <source>Dalsi</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>Uloz</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>JPEG Image File (*.jpg)</source>
        <translation>JPEG Image File (*.jpg)</translation>
    </message>
    <message>
        <source>Kopirovat</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Ulozit cely rok ako PDF...</source>
        <translation>Save the whole year as PDF...</translation>
    </message>
    <message>
        <source>Ulozit cely rok ako JPEG...</source>
        <translation>Save the whole year as JPEG...</translation>
    </message>
    <message>
        <source>Tlacit cely rok</source>
        <translation>Print the whole year</translation>
    </message>
    <message>
        <source>PDF (*.pdf)</source>
        <translation>PDF (*.pdf)</translation>
    </message>
    <message>
        <source>Ukladam cely rok...</source>
        <translation>Saving the whole year...</translation>
    </message>
    <message>
        <source>Pripravujem tlac celeho roka...</source>
        <translation>Preparing the whole year for printing...</translation>
    </message>
    <message>
        <source>Zrusit</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Ano</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Nie</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Nahradit subory</source>
        <translation>Replace files</translation>
    </message>
    <message>
        <source>Subory, ktore uz existuju: %1 z %2 (prvy z nich %3). Nahradit ich?</source>
        <translation>Files that already exist: %1 of %2 (the first of them %3). Replace them?</translation>
    </message>
    <message>
        <source>Klienti...</source>
        <translation>Clients...</translation>
    </message>
    <message>
        <source>Klienti</source>
        <translation>Clients</translation>
    </message>
    <message>
        <source>Hladat:</source>
        <translation>Search:</translation>
    </message>
    <message>
        <source>Meno</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Datum narodenia</source>
        <translation>Date of birth</translation>
    </message>
    <message>
        <source>Posledne obdobie</source>
        <translation>Last period</translation>
    </message>
    <message>
        <source>Naposledy</source>
        <translation>Last charted</translation>
    </message>
    <message>
        <source>Nacitat</source>
        <translation>Load</translation>
    </message>
    <message>
        <source>Odstranit...</source>
        <translation>Remove...</translation>
    </message>
    <message>
        <source>Exportovat CSV...</source>
        <translation>Export CSV...</translation>
    </message>
    <message>
        <source>CSV (*.csv)</source>
        <translation>CSV (*.csv)</translation>
    </message>
    <message>
        <source>Zavriet</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Ukladat klientov</source>
        <translation>Record clients</translation>
    </message>
    <message>
        <source>Spolocny zoznam na serveri (PostgreSQL)</source>
        <translation>Shared list on a server (PostgreSQL)</translation>
    </message>
    <message>
        <source>Server:</source>
        <translation>Server:</translation>
    </message>
    <message>
        <source>Port:</source>
        <translation>Port:</translation>
    </message>
    <message>
        <source>Databaza:</source>
        <translation>Database:</translation>
    </message>
    <message>
        <source>Pouzivatel:</source>
        <translation>User:</translation>
    </message>
    <message>
        <source>Pouzit</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>Heslo sa tu nezadava ani neuklada: cita sa zo suboru ~/.pgpass alebo z premennej PGPASSWORD.</source>
        <translation>The password is neither typed nor kept here: it is read from the file ~/.pgpass or from the variable PGPASSWORD.</translation>
    </message>
    <message>
        <source>Nacitavam zoznam klientov...</source>
        <translation>Loading the list of clients...</translation>
    </message>
    <message>
        <source>Zobrazenych %1 z %2</source>
        <translation>Showing %1 of %2</translation>
    </message>
    <message>
        <source>Odstranit klienta</source>
        <translation>Remove client</translation>
    </message>
    <message>
        <source>Odstranit klienta %1 (%2)?</source>
        <translation>Remove the client %1 (%2)?</translation>
    </message>
    <message>
        <source>Zoznam klientov sa zapisal do %1</source>
        <translation>The list of clients was written to %1</translation>
    </message>
    <message>
        <source>Zoznam je prazdny. Klient sa don zapise po kazdom vypocte grafu, ked je zapnute &quot;Ukladat klientov&quot;.</source>
        <translation>The list is empty. A client is written into it after each chart calculated while &quot;Record clients&quot; is on.</translation>
    </message>
    <message>
        <source>Spojenie so serverom %1 funguje.</source>
        <translation>The connection to the server %1 works.</translation>
    </message>
    <message>
        <source>Kopirovat miestnych klientov na server</source>
        <translation>Copy the local clients to the server</translation>
    </message>
    <message>
        <source>Na server sa skopirovalo %1 miestnych klientov.</source>
        <translation>%1 local clients were copied to the server.</translation>
    </message>
    <message>
        <source>a quoted field has no closing quote</source>
        <translation>a quoted field has no closing quote</translation>
    </message>
    <message>
        <source>the row is longer than 64 KiB</source>
        <translation>the row is longer than 64 KiB</translation>
    </message>
    <message>
        <source>the name is missing</source>
        <translation>the name is missing</translation>
    </message>
    <message>
        <source>the birth date is missing</source>
        <translation>the birth date is missing</translation>
    </message>
    <message>
        <source>the birth date must be D.M.Y: up to 2, 2 and 4 digits</source>
        <translation>the birth date must be D.M.Y: up to 2, 2 and 4 digits</translation>
    </message>
    <message>
        <source>Zoznam klientov %1 sa neda otvorit: %2
Grafy sa robia dalej, klienti sa neukladaju.</source>
        <translation>The list of clients %1 cannot be opened: %2
Charts are still made; clients are not recorded.</translation>
    </message>
    <message>
        <source>Zoznam klientov %1 je z novsej verzie programu (verzia %2)</source>
        <translation>The list of clients %1 is from a newer version of the program (version %2)</translation>
    </message>
    <message>
        <source>Zoznam klientov %1 je poskodeny a neda sa odlozit: %2</source>
        <translation>The list of clients %1 is damaged and cannot be put aside: %2</translation>
    </message>
    <message>
        <source>Chyba ovladac databazy %1 (Debian: balik %2)</source>
        <translation>The database driver %1 is missing (Debian: package %2)</translation>
    </message>
    <message>
        <source>Klient sa neda ulozit do zoznamu %1: %2</source>
        <translation>The client cannot be recorded in the list %1: %2</translation>
    </message>
    <message>
        <source>Zoznam klientov %1 sa neda precitat: %2</source>
        <translation>The list of clients %1 cannot be read: %2</translation>
    </message>
    <message>
        <source>Klient sa neda odstranit zo zoznamu %1: %2</source>
        <translation>The client cannot be removed from the list %1: %2</translation>
    </message>
    <message>
        <source>Subor %1 sa neda zapisat: %2</source>
        <translation>The file %1 cannot be written: %2</translation>
    </message>
    <message>
        <source>na mieste suboru je priecinok</source>
        <translation>there is a folder in the file&apos;s place</translation>
    </message>
    <message>
        <source>je to odkaz na %1, ktory neexistuje</source>
        <translation>it is a link to %1, which does not exist</translation>
    </message>
    <message>
        <source>tento pouzivatel nema pravo subor citat</source>
        <translation>this user may not read the file</translation>
    </message>
    <message>
        <source>Cannot create file %1</source>
        <translation>Cannot create file %1</translation>
    </message>
    <message>
        <source>Cannot create file: the name is empty</source>
        <translation>Cannot create file: the name is empty</translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>Cannot write %1: %2</translation>
    </message>
    <message>
        <source>Cannot write %1: no program is reading from it</source>
        <translation>Cannot write %1: no program is reading from it</translation>
    </message>
    <message>
        <source>Cannot write %1: it is a socket</source>
        <translation>Cannot write %1: it is a socket</translation>
    </message>
    <message>
        <source>Cannot write %1: it is a symbolic link</source>
        <translation>Cannot write %1: it is a symbolic link</translation>
    </message>
    <message>
        <source>Cannot encode an empty picture as JPEG</source>
        <translation>Cannot encode an empty picture as JPEG</translation>
    </message>
    <message>
        <source>JPEG error: %1</source>
        <translation>JPEG error: %1</translation>
    </message>
    <message>
        <source>PNG error: %1</source>
        <translation>PNG error: %1</translation>
    </message>
    <message>
        <source>Cannot make the PDF document</source>
        <translation>Cannot make the PDF document</translation>
    </message>
    <message>
        <source>There is no default printer currently selected</source>
        <translation>There is no default printer currently selected</translation>
    </message>
    <message>
        <source>The print server %1 does not answer</source>
        <translation>The print server %1 does not answer</translation>
    </message>
    <message>
        <source>Printer %1 does not accept jobs: %2</source>
        <translation>Printer %1 does not accept jobs: %2</translation>
    </message>
    <message>
        <source>no reason given</source>
        <translation>no reason given</translation>
    </message>
    <message>
        <source>Cannot start printing on %1</source>
        <translation>Cannot start printing on %1</translation>
    </message>
    <message>
        <source>Printing on %1 failed</source>
        <translation>Printing on %1 failed</translation>
    </message>
    <message>
        <source>Printing on %1 failed: %2</source>
        <translation>Printing on %1 failed: %2</translation>
    </message>
    <message>
        <source>standard input</source>
        <translation>standard input</translation>
    </message>
    <message>
        <source>%1, row %2: %3</source>
        <translation>%1, row %2: %3</translation>
    </message>
    <message>
        <source>cannot read %1: %2</source>
        <translation>cannot read %1: %2</translation>
    </message>
    <message>
        <source>%1: the first row must name the columns &quot;meno&quot; and &quot;datum narodenia&quot; (or &quot;name&quot; and &quot;birth&quot;)</source>
        <translation>%1: the first row must name the columns &quot;meno&quot; and &quot;datum narodenia&quot; (or &quot;name&quot; and &quot;birth&quot;)</translation>
    </message>
    <message>
        <source>the folder %1 does not exist</source>
        <translation>the folder %1 does not exist</translation>
    </message>
    <message>
        <source>%1 is not a folder</source>
        <translation>%1 is not a folder</translation>
    </message>
    <message>
        <source>cannot write into the folder %1: %2</source>
        <translation>cannot write into the folder %1: %2</translation>
    </message>
    <message>
        <source>stopped: no further charts are written</source>
        <translation>stopped: no further charts are written</translation>
    </message>
    <message>
        <source>%1 rows skipped, %2 charted</source>
        <translation>%1 rows skipped, %2 charted</translation>
    </message>
    <message>
        <source>1 row skipped, %1 charted</source>
        <translation>1 row skipped, %1 charted</translation>
    </message>
    <message>
        <source>%1: the list was read only up to row %2: %3 after it went unread</source>
        <translation>%1: the list was read only up to row %2: %3 after it went unread</translation>
    </message>
    <message>
        <source>the %1 lines</source>
        <translation>the %1 lines</translation>
    </message>
    <message>
        <source>the line</source>
        <translation>the line</translation>
    </message>
    <message>
        <source>--format must be jpg, png or pdf</source>
        <translation>--format must be jpg, png or pdf</translation>
    </message>
    <message>
        <source>--page is for --format pdf only</source>
        <translation>--page is for --format pdf only</translation>
    </message>
    <message>
        <source>out of memory</source>
        <translation>out of memory</translation>
    </message>
    <message>
        <source>cannot write to standard output: %1</source>
        <translation>cannot write to standard output: %1</translation>
    </message>
    <message>
        <source>Date of birth as typed in the form: day, month and year joined by dots, digits only, up to 2, 2 and 4 of them; a part may be empty. Example: --birth 15.8.1985</source>
        <translation>Date of birth as typed in the form: day, month and year joined by dots, digits only, up to 2, 2 and 4 of them; a part may be empty. Example: --birth 15.8.1985</translation>
    </message>
    <message>
        <source>The month charted: month and year joined by a dot, up to 2 and 4 digits; month 99 charts the twelve months of the year. Example: --period 3.2024</source>
        <translation>The month charted: month and year joined by a dot, up to 2 and 4 digits; month 99 charts the twelve months of the year. Example: --period 3.2024</translation>
    </message>
    <message>
        <source>Full name; the letters a to z are put in capitals. Must not be empty. Example: --name &quot;Jan Novak&quot;</source>
        <translation>Full name; the letters a to z are put in capitals. Must not be empty. Example: --name &quot;Jan Novak&quot;</translation>
    </message>
    <message>
        <source>Time of day painted in the header, instead of the time now. Example: --time 14:05:09</source>
        <translation>Time of day painted in the header, instead of the time now. Example: --time 14:05:09</translation>
    </message>
    <message>
        <source>Print what the chart paints on standard output, one line per call: &quot;text X Y #rrggbb TEXT&quot; or &quot;rect X1 Y1 X2 Y2 #pen #brush&quot;. Example: --texts</source>
        <translation>Print what the chart paints on standard output, one line per call: &quot;text X Y #rrggbb TEXT&quot; or &quot;rect X1 Y1 X2 Y2 #pen #brush&quot;. Example: --texts</translation>
    </message>
    <message>
        <source>Write the chart picture to FILE: PNG when the name ends in .png, a PDF of one page per month when it ends in .pdf, JPEG otherwise; - writes the JPEG to standard output. A year writes one PDF, or the pictures NAME-01 .. NAME-12 (&quot;.jpg&quot; is added to a name without a three-letter extension, as the window&apos;s Uloz adds it): all twelve, or when one cannot be written none, the files there before left as they were. Example: -o chart.jpg</source>
        <translation>Write the chart picture to FILE: PNG when the name ends in .png, a PDF of one page per month when it ends in .pdf, JPEG otherwise; - writes the JPEG to standard output. A year writes one PDF, or the pictures NAME-01 .. NAME-12 (&quot;.jpg&quot; is added to a name without a three-letter extension, as the window&apos;s Uloz adds it): all twelve, or when one cannot be written none, the files there before left as they were. Example: -o chart.jpg</translation>
    </message>
    <message>
        <source>The paper of a PDF, portrait: a4 (the default) or letter. Refused for other output. Example: --page letter</source>
        <translation>The paper of a PDF, portrait: a4 (the default) or letter. Refused for other output. Example: --page letter</translation>
    </message>
    <message>
        <source>Chart every person of a CSV list (see below), each into its own file in the folder named by -o, on all cores; - reads the list from standard input. Example: --batch klienti.csv --period 3.2024 -o grafy/</source>
        <translation>Chart every person of a CSV list (see below), each into its own file in the folder named by -o, on all cores; - reads the list from standard input. Example: --batch klienti.csv --period 3.2024 -o grafy/</translation>
    </message>
    <message>
        <source>With --batch: the files&apos; format, jpg (the default), png or pdf (one document a person, a page a month).</source>
        <translation>With --batch: the files&apos; format, jpg (the default), png or pdf (one document a person, a page a month).</translation>
    </message>
    <message>
        <source>Show this help and exit.</source>
        <translation>Show this help and exit.</translation>
    </message>
    <message>
        <source>Show the version and exit.</source>
        <translation>Show the version and exit.</translation>
    </message>
    <message>
        <source>Builds the numerology chart of one month without a window, as the calculate
command of numchart does, and prints what it paints or writes the picture.</source>
        <translation>Builds the numerology chart of one month without a window, as the calculate
command of numchart does, and prints what it paints or writes the picture.</translation>
    </message>
    <message>
        <source>%1 given twice</source>
        <translation>%1 given twice</translation>
    </message>
    <message>
        <source>--lang must be sk or en</source>
        <translation>--lang must be sk or en</translation>
    </message>
    <message>
        <source>unknown argument %1</source>
        <translation>unknown argument %1</translation>
    </message>
    <message>
        <source>--batch takes the names and birth dates from its list: no --birth, --name, --texts or --values</source>
        <translation>--batch takes the names and birth dates from its list: no --birth, --name, --texts or --values</translation>
    </message>
    <message>
        <source>--period is missing</source>
        <translation>--period is missing</translation>
    </message>
    <message>
        <source>-o FOLDER is missing</source>
        <translation>-o FOLDER is missing</translation>
    </message>
    <message>
        <source>--format is for --batch</source>
        <translation>--format is for --batch</translation>
    </message>
    <message>
        <source>--birth is missing</source>
        <translation>--birth is missing</translation>
    </message>
    <message>
        <source>--name is missing</source>
        <translation>--name is missing</translation>
    </message>
    <message>
        <source>--birth must be D.M.Y: up to 2, 2 and 4 digits</source>
        <translation>--birth must be D.M.Y: up to 2, 2 and 4 digits</translation>
    </message>
    <message>
        <source>--period must be M.Y: up to 2 and 4 digits</source>
        <translation>--period must be M.Y: up to 2 and 4 digits</translation>
    </message>
    <message>
        <source>--time must be HH:MM:SS</source>
        <translation>--time must be HH:MM:SS</translation>
    </message>
    <message>
        <source>standard output</source>
        <translation>standard output</translation>
    </message>
    <message>
        <source>--values must be json or csv</source>
        <translation>--values must be json or csv</translation>
    </message>
    <message>
        <source>--values prints the values instead of painting: leave out --texts, -o and --page</source>
        <translation>--values prints the values instead of painting: leave out --texts, -o and --page</translation>
    </message>
    <message>
        <source>--page must be a4 or letter</source>
        <translation>--page must be a4 or letter</translation>
    </message>
    <message>
        <source>--page is for PDF output only (-o NAME.pdf)</source>
        <translation>--page is for PDF output only (-o NAME.pdf)</translation>
    </message>
    <message>
        <source>a year cannot go to standard output: -o NAME.pdf, NAME.jpg or NAME.png</source>
        <translation>a year cannot go to standard output: -o NAME.pdf, NAME.jpg or NAME.png</translation>
    </message>
    <message>
        <source>Chyba</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Vyplnte Meno a priezvisko</source>
        <translation>Fill in the full name</translation>
    </message>
    <message>
        <source>Chybne zadany mesiac!</source>
        <translation>Invalid month!</translation>
    </message>
    <message>
        <source>Chybne zadany den!</source>
        <translation>Invalid day!</translation>
    </message>
    <message>
        <source>Chybne zadany mesiac obdobia!</source>
        <translation>Invalid period month!</translation>
    </message>
    <message>
        <source>Nedostatok pamate na obrazok</source>
        <translation>Not enough memory for the picture</translation>
    </message>
    <message>
        <source>&apos;</source>
        <translation>&apos;</translation>
    </message>
    <message>
        <source>&apos; is not a valid integer value.</source>
        <translation>&apos; is not a valid integer value.</translation>
    </message>
    <message>
        <source>The language of the chart&apos;s labels, of the messages and of this help: sk (Slovak) or en (English); the values painted, --texts and --values are the same in every language. By default the environment&apos;s, as numchart takes it: the first of the languages in LANGUAGE (or else the one of LC_ALL, LC_MESSAGES or LANG) that is sk or en, sk when none is. Example: --lang en</source>
        <translation>The language of the chart&apos;s labels, of the messages and of this help: sk (Slovak) or en (English); the values painted, --texts and --values are the same in every language. By default the environment&apos;s, as numchart takes it: the first of the languages in LANGUAGE (or else the one of LC_ALL, LC_MESSAGES or LANG) that is sk or en, sk when none is. Example: --lang en</translation>
    </message>
    <message>
        <source>Kopirovat hodnoty</source>
        <translation>Copy values</translation>
    </message>
    <message>
        <source>Datum narodenia: den</source>
        <translation>Date of birth: day</translation>
    </message>
    <message>
        <source>Datum narodenia: mesiac</source>
        <translation>Date of birth: month</translation>
    </message>
    <message>
        <source>Datum narodenia: rok</source>
        <translation>Date of birth: year</translation>
    </message>
    <message>
        <source>Obdobie: mesiac</source>
        <translation>Period: month</translation>
    </message>
    <message>
        <source>Obdobie: rok</source>
        <translation>Period: year</translation>
    </message>
    <message>
        <source>Meno a priezvisko</source>
        <translation>Full name</translation>
    </message>
    <message>
        <source>Graf</source>
        <translation>Chart</translation>
    </message>
    <message>
        <source>Den %1: denny cyklus %2, aspekt dna %3</source>
        <translation>Day %1: daily cycle %2, day aspect %3</translation>
    </message>
    <message>
        <source>Numerologicky graf</source>
        <translation>Numerology chart</translation>
    </message>
    <message>
        <source>99: cely rok</source>
        <translation>99: the whole year</translation>
    </message>
    <message>
        <source>Stiahnut:</source>
        <translation>Download:</translation>
    </message>
    <message>
        <source>PDF mesiaca</source>
        <translation>PDF of the month</translation>
    </message>
    <message>
        <source>PDF celeho roka</source>
        <translation>PDF of the whole year</translation>
    </message>
    <message>
        <source>Mesiace roka</source>
        <translation>Months of the year</translation>
    </message>
    <message>
        <source>Hodnoty grafu a ich vypocet</source>
        <translation>The chart&apos;s values and their working</translation>
    </message>
    <message>
        <source>Hodnota</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>Na grafe</source>
        <translation>On the chart</translation>
    </message>
    <message>
        <source>Vypocet</source>
        <translation>Working</translation>
    </message>
    <message>
        <source>Dni mesiaca</source>
        <translation>Days of the month</translation>
    </message>
    <message>
        <source>Den</source>
        <translation>Day</translation>
    </message>
    <message>
        <source>Denny cyklus</source>
        <translation>Daily cycle</translation>
    </message>
    <message>
        <source>Aspekt dna</source>
        <translation>Day aspect</translation>
    </message>
    <message>
        <source>Obdobie</source>
        <translation>Period</translation>
    </message>
    <message>
        <source>Zivotna cesta</source>
        <translation>Life path</translation>
    </message>
    <message>
        <source>Zivotny cyklus</source>
        <translation>Life cycle</translation>
    </message>
    <message>
        <source>Devatrocny cyklus</source>
        <translation>Nine-year cycle</translation>
    </message>
    <message>
        <source>Rocna vibracia</source>
        <translation>Year vibration</translation>
    </message>
    <message>
        <source>Vyrocny cyklus roka</source>
        <translation>Year anniversary cycle</translation>
    </message>
    <message>
        <source>Astrologicky dom roka</source>
        <translation>Astrological house of the year</translation>
    </message>
    <message>
        <source>Astrologicky dom mesiaca</source>
        <translation>House of the month</translation>
    </message>
    <message>
        <source>Mesacny cyklus</source>
        <translation>Month cycle</translation>
    </message>
    <message>
        <source>Pyramida, mesiac narodenia</source>
        <translation>Pyramid, month of birth</translation>
    </message>
    <message>
        <source>Pyramida, den narodenia</source>
        <translation>Pyramid, day of birth</translation>
    </message>
    <message>
        <source>Pyramida, rok narodenia</source>
        <translation>Pyramid, year of birth</translation>
    </message>
    <message>
        <source>Pyramida, vlavo</source>
        <translation>Pyramid, left</translation>
    </message>
    <message>
        <source>Pyramida, vpravo</source>
        <translation>Pyramid, right</translation>
    </message>
    <message>
        <source>Pyramida, stred</source>
        <translation>Pyramid, centre</translation>
    </message>
    <message>
        <source>Pyramida, vrchol</source>
        <translation>Pyramid, top</translation>
    </message>
    <message>
        <source>a year (period month 99) is charted as a PDF: /chart.pdf</source>
        <translation>a year (period month 99) is charted as a PDF: /chart.pdf</translation>
    </message>
    <message>
        <source>scale must be 1 or 2</source>
        <translation>scale must be 1 or 2</translation>
    </message>
    <message>
        <source>scale is for /chart.png only</source>
        <translation>scale is for /chart.png only</translation>
    </message>
    <message>
        <source>a query parameter has a &quot;%&quot; that is not followed by two hex digits</source>
        <translation>a query parameter has a &quot;%&quot; that is not followed by two hex digits</translation>
    </message>
    <message>
        <source>the query parameter %1 holds a NUL character</source>
        <translation>the query parameter %1 holds a NUL character</translation>
    </message>
    <message>
        <source>the query parameter %1 is not UTF-8 text</source>
        <translation>the query parameter %1 is not UTF-8 text</translation>
    </message>
    <message>
        <source>the query parameter %1 is given twice</source>
        <translation>the query parameter %1 is given twice</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>the byte 0x%1 at offset %2 of the list is not text</source>
        <translation>the byte 0x%1 at offset %2 of the list is not text</translation>
    </message>
    <message>
        <source>%1: the first row has no semicolon, tab or comma between the names of the columns</source>
        <translation>%1: the first row has no semicolon, tab or comma between the names of the columns</translation>
    </message>
    <message>
        <source>%1: read as Windows-1250, as it is not UTF-8</source>
        <translation>%1: read as Windows-1250, as it is not UTF-8</translation>
    </message>
    <message>
        <source>Kresli numerologicky graf jedneho mesiaca v okne. Bez volieb otvori okno; okrem tychto
volieb berie len Qt-ove vlastne (napriklad -platform, -style). Graf bez okna kresli
numchart-render.</source>
        <translation>Draws the numerology chart of one month in a window. Without options it opens the
window; besides these options it takes only Qt&apos;s own (such as -platform, -style).
numchart-render draws the chart without a window.</translation>
    </message>
    <message>
        <source>Pouzitie: numchart [--help | --version | Qt-ove volby]</source>
        <translation>Usage: numchart [--help | --version | Qt&apos;s options]</translation>
    </message>
    <message>
        <source>Vypise tuto pomoc a skonci.</source>
        <translation>Show this help and exit.</translation>
    </message>
    <message>
        <source>Vypise verziu programu a skonci.</source>
        <translation>Show the version and exit.</translation>
    </message>
    <message>
        <source>Print the chart&apos;s values by name instead of painting, each with its working (the sums and reductions). json: one object per month, an array of twelve for a period month of 99, in the shape of docs/values.schema.json. csv: a header row &quot;date,daily_cycle,cycle_source,day_aspect&quot;, then one row per day; dates are ISO 8601 (YYYY-MM-DD), empty (null in json) on a February 29 that is no calendar date (1900, 2100), cycle_source is empty when the cycle came from no two-digit value, and the file follows RFC 4180 (lines end in CR LF; no field needs quotes, so none is quoted). Not with --texts, -o or --page. Example: --values json</source>
        <translation>Print the chart&apos;s values by name instead of painting, each with its working (the sums and reductions). json: one object per month, an array of twelve for a period month of 99, in the shape of docs/values.schema.json. csv: a header row &quot;date,daily_cycle,cycle_source,day_aspect&quot;, then one row per day; dates are ISO 8601 (YYYY-MM-DD), empty (null in json) on a February 29 that is no calendar date (1900, 2100), cycle_source is empty when the cycle came from no two-digit value, and the file follows RFC 4180 (lines end in CR LF; no field needs quotes, so none is quoted). Not with --texts, -o or --page. Example: --values json</translation>
    </message>
    <message>
        <source>the folder %1 is taken by another numchart-render --batch run; try again when it has ended</source>
        <translation>the folder %1 is taken by another numchart-render --batch run; try again when it has ended</translation>
    </message>
    <message>
        <source>%1 charted; not charted: every row from row %2 on</source>
        <translation>%1 charted; not charted: every row from row %2 on</translation>
    </message>
    <message>
        <source>%1 charted; not charted: rows %2 and every row from row %3 on</source>
        <translation>%1 charted; not charted: rows %2 and every row from row %3 on</translation>
    </message>
    <message>
        <source>row %1 read: %2 charted, %3 skipped</source>
        <translation>row %1 read: %2 charted, %3 skipped</translation>
    </message>
    <message>
        <source>Usage: numchart-render --birth D.M.Y --period M.Y --name TEXT [--time HH:MM:SS] [--texts] [-o FILE] [--page a4|letter] [--lang sk|en]
  or:  numchart-render --birth D.M.Y --period M.Y --name TEXT --values json|csv [--lang sk|en]
  or:  numchart-render --batch FILE.csv --period M.Y -o FOLDER/ [--format jpg|png|pdf] [--page a4|letter] [--time HH:MM:SS] [--progress] [--lang sk|en]
</source>
        <translation>Usage: numchart-render --birth D.M.Y --period M.Y --name TEXT [--time HH:MM:SS] [--texts] [-o FILE] [--page a4|letter] [--lang sk|en]
  or:  numchart-render --birth D.M.Y --period M.Y --name TEXT --values json|csv [--lang sk|en]
  or:  numchart-render --batch FILE.csv --period M.Y -o FOLDER/ [--format jpg|png|pdf] [--page a4|letter] [--time HH:MM:SS] [--progress] [--lang sk|en]
</translation>
    </message>
    <message>
        <source>
Exit status:
  0  the chart was built, and its texts and picture written as asked
  1  standard output or the file could not be written, memory ran out,
     or Qt could not start; for --batch also a folder that takes no files
     or that another --batch run is writing into, and a file that could
     not be written, which stops the run there (the last line names the
     rows not charted)
  2  bad usage, or input the program refuses (the messages say why); for
     --batch also a list that cannot be read (at its start or part-way:
     the rows read before are charted) or lacks its columns
  3  --batch only: some rows were skipped (each is named on standard error
     with its row and the reason, in row order); the others were charted
  Ended by SIGINT, SIGTERM or SIGHUP, a run lets a year&apos;s twelve files that
  are taking their names finish, removes its temporary files and ends by
  that signal (130, 143 or 129 in the shell).

The list of --batch:
  A CSV file as spreadsheets save it: UTF-8 (with or without a byte order
  mark), UTF-16 with its byte order mark, or Windows-1250 (a list whose
  first character outside ASCII is not UTF-8; said once); fields separated
  by semicolons, tabs or commas (the first of these the first row uses),
  double quotes around a field that holds a separator, a quote (written
  &quot;&quot;) or a line break; CRLF or LF. A row with a NUL or a byte that is no
  character is skipped, with the byte and its offset.
  The first row names the columns: &quot;meno&quot; (or &quot;meno a priezvisko&quot;,
  &quot;name&quot;) and &quot;datum narodenia&quot; (or &quot;narodenie&quot;, &quot;birth&quot;, &quot;birth date&quot;),
  in any order, case and blanks; other columns are ignored. A birth date is
  D.M.Y as for --birth (blanks around the dots are ignored); blanks around
  the name go (any blank: a tab, a no-break space). A cell that starts
  with &apos; followed by = + - @ TAB or CR loses the &apos; (the Klienti export
  writes it so that a spreadsheet takes no formula). A row whose cells are
  all empty is skipped without a word. Rows are counted as a spreadsheet
  counts them: the first row is row 1. A quote never closed takes the rest
  of the list: its row and the lines lost after it are named. The last two
  examples below write a list of two people and chart it.

  Each person&apos;s file is named after the name as charted, made safe for
  every file system and for copying to a USB stick or Windows: diacritics
  dropped (C for the Slovak C with caron, also for a C and a combining
  caron), ligatures as their letters, capitals, characters Windows
  refuses and control characters as _, no leading or trailing dot or
  blank, at most 100 bytes, Windows device names (CON, NUL, CONIN$, ...)
  with a _ after them; a name with no letter or digit left is named RIADOK
  and its row. The second person of the same name gets &quot; (2)&quot;, the third
  &quot; (3)&quot;: JAN NOVAK.jpg, JAN NOVAK (2).jpg. With --period 99.YYYY each
  person gets twelve files, NAME-01 to NAME-12, all twelve or none (a
  failure leaves the older files of that name as they were), or with
  --format pdf one NAME.pdf of twelve pages. Files of the same name already
  in the folder are replaced; one that is a symbolic link is never written
  through: that person is skipped. The folder must exist.

Examples:
  $ numchart-render --birth 15.8.1985 --period 3.2024 --name &quot;Jan Novak&quot; -o chart.jpg
  $ numchart-render --birth 05.03.1970 --period 99.2024 --name Eva --time 09:05:03 --texts
  $ numchart-render --birth 15.8.1985 --period 99.2024 --name &quot;Jan Novak&quot; -o year.pdf
  $ numchart-render --birth 15.8.1985 --period 3.2024 --name &quot;Jan Novak&quot; --values json
  $ numchart-render --birth 15.8.1985 --period 99.2024 --name &quot;Jan Novak&quot; --values csv
  $ printf &apos;meno;datum narodenia\nJan Novak;15.8.1985\n&quot;Novakova; Eva&quot;;5.3.1970\n&apos; &gt;klienti.csv
  $ mkdir grafy; numchart-render --batch klienti.csv --period 3.2024 -o grafy/
</source>
        <translation>
Exit status:
  0  the chart was built, and its texts and picture written as asked
  1  standard output or the file could not be written, memory ran out,
     or Qt could not start; for --batch also a folder that takes no files
     or that another --batch run is writing into, and a file that could
     not be written, which stops the run there (the last line names the
     rows not charted)
  2  bad usage, or input the program refuses (the messages say why); for
     --batch also a list that cannot be read (at its start or part-way:
     the rows read before are charted) or lacks its columns
  3  --batch only: some rows were skipped (each is named on standard error
     with its row and the reason, in row order); the others were charted
  Ended by SIGINT, SIGTERM or SIGHUP, a run lets a year&apos;s twelve files that
  are taking their names finish, removes its temporary files and ends by
  that signal (130, 143 or 129 in the shell).

The list of --batch:
  A CSV file as spreadsheets save it: UTF-8 (with or without a byte order
  mark), UTF-16 with its byte order mark, or Windows-1250 (a list whose
  first character outside ASCII is not UTF-8; said once); fields separated
  by semicolons, tabs or commas (the first of these the first row uses),
  double quotes around a field that holds a separator, a quote (written
  &quot;&quot;) or a line break; CRLF or LF. A row with a NUL or a byte that is no
  character is skipped, with the byte and its offset.
  The first row names the columns: &quot;meno&quot; (or &quot;meno a priezvisko&quot;,
  &quot;name&quot;) and &quot;datum narodenia&quot; (or &quot;narodenie&quot;, &quot;birth&quot;, &quot;birth date&quot;),
  in any order, case and blanks; other columns are ignored. A birth date is
  D.M.Y as for --birth (blanks around the dots are ignored); blanks around
  the name go (any blank: a tab, a no-break space). A cell that starts
  with &apos; followed by = + - @ TAB or CR loses the &apos; (the Klienti export
  writes it so that a spreadsheet takes no formula). A row whose cells are
  all empty is skipped without a word. Rows are counted as a spreadsheet
  counts them: the first row is row 1. A quote never closed takes the rest
  of the list: its row and the lines lost after it are named. The last two
  examples below write a list of two people and chart it.

  Each person&apos;s file is named after the name as charted, made safe for
  every file system and for copying to a USB stick or Windows: diacritics
  dropped (C for the Slovak C with caron, also for a C and a combining
  caron), ligatures as their letters, capitals, characters Windows
  refuses and control characters as _, no leading or trailing dot or
  blank, at most 100 bytes, Windows device names (CON, NUL, CONIN$, ...)
  with a _ after them; a name with no letter or digit left is named RIADOK
  and its row. The second person of the same name gets &quot; (2)&quot;, the third
  &quot; (3)&quot;: JAN NOVAK.jpg, JAN NOVAK (2).jpg. With --period 99.YYYY each
  person gets twelve files, NAME-01 to NAME-12, all twelve or none (a
  failure leaves the older files of that name as they were), or with
  --format pdf one NAME.pdf of twelve pages. Files of the same name already
  in the folder are replaced; one that is a symbolic link is never written
  through: that person is skipped. The folder must exist.

Examples:
  $ numchart-render --birth 15.8.1985 --period 3.2024 --name &quot;Jan Novak&quot; -o chart.jpg
  $ numchart-render --birth 05.03.1970 --period 99.2024 --name Eva --time 09:05:03 --texts
  $ numchart-render --birth 15.8.1985 --period 99.2024 --name &quot;Jan Novak&quot; -o year.pdf
  $ numchart-render --birth 15.8.1985 --period 3.2024 --name &quot;Jan Novak&quot; --values json
  $ numchart-render --birth 15.8.1985 --period 99.2024 --name &quot;Jan Novak&quot; --values csv
  $ printf &apos;meno;datum narodenia\nJan Novak;15.8.1985\n&quot;Novakova; Eva&quot;;5.3.1970\n&apos; &gt;klienti.csv
  $ mkdir grafy; numchart-render --batch klienti.csv --period 3.2024 -o grafy/
</translation>
    </message>
    <message>
        <source>With --batch: show how far the run is on standard error (the row read, the people charted and the rows skipped) after its first 3 seconds, also when standard error is not a terminal (a line every 10 seconds); on a terminal it is shown anyway, in a pipe or a log only with --progress.</source>
        <translation>With --batch: show how far the run is on standard error (the row read, the people charted and the rows skipped) after its first 3 seconds, also when standard error is not a terminal (a line every 10 seconds); on a terminal it is shown anyway, in a pipe or a log only with --progress.</translation>
    </message>
    <message>
        <source>--progress is for --batch</source>
        <translation>--progress is for --batch</translation>
    </message>
    <message>
        <source>Nahradit subor</source>
        <translation>Replace file</translation>
    </message>
    <message>
        <source>Subor %1 uz existuje. Nahradit ho?</source>
        <translation>The file %1 exists already. Replace it?</translation>
    </message>
    <message>
        <source>Zoznam klientov %1 bol poskodeny: odlozil sa ako %2 a zacal sa novy. V novom je %3 klientov, ktori sa dali precitat; v odlozenom subore ich moze byt viac.</source>
        <translation>The client list %1 was damaged: it was set aside as %2 and a new one was started. The new one holds the %3 clients that could be read; the file set aside may hold more.</translation>
    </message>
    <message>
        <source>Kto sa zo zoznamu odstrani, v odlozenych suboroch zostane:
%1
Odstranit ich teraz?</source>
        <translation>Anyone removed from the list stays in the files set aside:
%1
Delete them now?</translation>
    </message>
    <message>
        <source>Odlozene subory sa odstranili:
%1</source>
        <translation>The files set aside were deleted:
%1</translation>
    </message>
    <message>
        <source>Odlozeny subor %1 sa neda odstranit: %2</source>
        <translation>The file set aside %1 cannot be deleted: %2</translation>
    </message>
    <message>
        <source>Zapisujem zoznam klientov do %1...
Zrusit: subor sa nezapise.</source>
        <translation>Writing the client list to %1...
Cancel: the file is not written.</translation>
    </message>
    <message>
        <source>Kopirujem miestnych klientov na server %1...
Zrusit: neskopiruje sa ziadny klient.</source>
        <translation>Copying the local clients to the server %1...
Cancel: no client is copied.</translation>
    </message>
    <message>
        <source>Okno sa zavrie, ked sa dopise zoznam klientov do %1.
Zrusit: subor sa nezapise; klienti z grafov sa do zoznamu ulozia.</source>
        <translation>The window closes once the client list has been written to %1.
Cancel: the file is not written; the clients charted are still recorded in the list.</translation>
    </message>
    <message>
        <source>Okno sa zavrie, ked sa do zoznamu klientov %1 zapisu klienti, ktori cakaju, kym ho iny program uvolni (%2).
Zrusit: tito klienti sa nezapisu.</source>
        <translation>The window closes once the clients waiting for another program to free the client list %1 (%2) have been recorded in it.
Cancel: these clients are not recorded.</translation>
    </message>
    <message>
        <source>Okno sa zavrie, ked sa dokonci kopirovanie miestnych klientov na server %1.
Zrusit: neskopiruje sa ziadny klient; klienti z grafov sa do zoznamu ulozia.</source>
        <translation>The window closes once the local clients have been copied to the server %1.
Cancel: no client is copied; the clients charted are still recorded in the list.</translation>
    </message>
    <message>
        <source>Zoznam klientov %1 prave pouziva iny program. Grafy sa robia dalej a klienti sa don zapisu, ked sa uvolni.</source>
        <translation>The client list %1 is in use by another program. Charting goes on, and the clients will be recorded in it once it is free.</translation>
    </message>
    <message>
        <source>Zoznam klientov %1 sa uz da znova pouzit: zapisalo sa don %2 klientov, ktori cakali.</source>
        <translation>The client list %1 can be used again: the %2 clients who were waiting have been recorded in it.</translation>
    </message>
    <message>
        <source>Export sa zastavil: subor %1 sa nezapisal.</source>
        <translation>The export was stopped: the file %1 was not written.</translation>
    </message>
    <message>
        <source>Kopirovanie sa zastavilo: na server %1 sa neskopiroval ziadny klient.</source>
        <translation>The copy was stopped: no client was copied to the server %1.</translation>
    </message>
</context>
</TS>
