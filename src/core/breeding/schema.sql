-- Breeding database of Nidarel: one file per breeding type and breed.
-- Keys are never reused (AUTOINCREMENT). Dates are ISO text YYYY-MM-DD, booleans 0/1.
PRAGMA user_version = 8;

CREATE TABLE Identites (
    refFiche INTEGER PRIMARY KEY AUTOINCREMENT,
    numeroBague TEXT COLLATE NOCASE, -- ring numbers match whatever their case
    sexe TEXT,
    variete TEXT,
    souche TEXT,
    jourNaissance INTEGER,
    moisNaissance INTEGER,
    anneeNaissance INTEGER,
    photographie TEXT,
    vivant INTEGER NOT NULL DEFAULT 1,
    vente INTEGER NOT NULL DEFAULT 0,
    consomation INTEGER NOT NULL DEFAULT 0,
    refPharmacie INTEGER,
    MemoIdentites TEXT
);
CREATE INDEX idxIdentitesBague ON Identites (numeroBague);
CREATE INDEX idxIdentitesAnnee ON Identites (anneeNaissance, refFiche);
-- Version 2: the hit parade's identity criteria.
CREATE INDEX idxIdentitesVariete ON Identites (variete);
CREATE INDEX idxIdentitesSouche ON Identites (souche);
-- Version 6: a year's records in ring order, read from the index without sorting them.
CREATE INDEX idxIdentitesAnneeBague ON Identites (anneeNaissance, numeroBague, refFiche);
-- Version 7: a search by variety or strain within a year reads that year's birds only, and the
-- living birds of one sex are found without reading every record.
CREATE INDEX idxIdentitesVarieteAnnee ON Identites (variete, anneeNaissance);
CREATE INDEX idxIdentitesSoucheAnnee ON Identites (souche, anneeNaissance);
CREATE INDEX idxIdentitesVivantSexe ON Identites (vivant, sexe);

CREATE TABLE Liaisons (
    refLiaison INTEGER PRIMARY KEY AUTOINCREMENT,
    refFicheLiaison INTEGER,
    Car1 TEXT, Car2 TEXT, Car3 TEXT, Car4 TEXT, Car5 TEXT, Car6 TEXT, Car7 TEXT,
    Car8 TEXT, Car9 TEXT, Car10 TEXT, Car11 TEXT, Car12 TEXT, Car13 TEXT
);
CREATE INDEX idxLiaisonsFiche ON Liaisons (refFicheLiaison);

CREATE TABLE Caracteristiques (
    refCaracteristique INTEGER PRIMARY KEY AUTOINCREMENT,
    indexLabel INTEGER,
    nomCaracteristique TEXT,
    valeurDuPoint REAL NOT NULL DEFAULT 0
);
CREATE INDEX idxCaracteristiquesIndex ON Caracteristiques (indexLabel, nomCaracteristique);

CREATE TABLE Couples (
    refCouple INTEGER PRIMARY KEY AUTOINCREMENT,
    refMale INTEGER,
    refFemelle INTEGER
);
CREATE INDEX idxCouplesPaire ON Couples (refMale, refFemelle);
CREATE INDEX idxCouplesFemelle ON Couples (refFemelle);

CREATE TABLE DetailAccouplements (
    refLiaisonCouple INTEGER PRIMARY KEY AUTOINCREMENT,
    refCouple INTEGER,
    jourAccouplement INTEGER NOT NULL DEFAULT 0,
    moisAccouplement INTEGER NOT NULL DEFAULT 0,
    Annee TEXT,
    refVoliere INTEGER,
    numeroCase INTEGER
);
CREATE INDEX idxAccouplementsCase ON DetailAccouplements (refVoliere, Annee, numeroCase);
CREATE INDEX idxAccouplementsCouple ON DetailAccouplements (refCouple, Annee);
-- Version 8: a whole season's matings, whatever their aviary (the season review).
CREATE INDEX idxAccouplementsAnnee ON DetailAccouplements (Annee, refCouple);

CREATE TABLE EnfantsParents (
    refEnfantParent INTEGER PRIMARY KEY AUTOINCREMENT,
    refFicheEnfant INTEGER,
    refCouple INTEGER,
    refDetailAccouplement INTEGER
);
CREATE INDEX idxEnfantsFiche ON EnfantsParents (refFicheEnfant);
CREATE INDEX idxEnfantsAccouplement ON EnfantsParents (refDetailAccouplement);
CREATE INDEX idxEnfantsCouple ON EnfantsParents (refCouple);

CREATE TABLE Volieres (
    refVoliere INTEGER PRIMARY KEY AUTOINCREMENT,
    nomVoliere TEXT,
    nombreMaxCase INTEGER NOT NULL DEFAULT 1
);
CREATE INDEX idxVolieresNom ON Volieres (nomVoliere);

CREATE TABLE Pontes (
    refPonte INTEGER PRIMARY KEY AUTOINCREMENT,
    refDetailAccouplement INTEGER,
    datePonte TEXT,
    nombreOeuf REAL NOT NULL DEFAULT 0,
    vivant REAL NOT NULL DEFAULT 0,
    mort REAL NOT NULL DEFAULT 0,
    oeufClair REAL NOT NULL DEFAULT 0,
    ConfirmationEclosion INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX idxPontesAccouplement ON Pontes (refDetailAccouplement);
CREATE INDEX idxPontesConfirmation ON Pontes (ConfirmationEclosion, datePonte);

CREATE TABLE Params (
    refParams INTEGER PRIMARY KEY AUTOINCREMENT,
    DelaiEclosion INTEGER,
    prevenirEclosion INTEGER,
    prevenirTraitement INTEGER
);

CREATE TABLE Soins (
    refSoin INTEGER PRIMARY KEY AUTOINCREMENT,
    nomSoin TEXT,
    nbjourRappel TEXT,
    prevenirTraitement INTEGER NOT NULL DEFAULT 0,
    detailAdministration TEXT,
    -- Version 3: days before an animal given this care may be eaten, NULL when none is set.
    delaiAttente INTEGER
);
CREATE INDEX idxSoinsNom ON Soins (nomSoin);

CREATE TABLE SoinIndividuel (
    detailSoinIndividuel INTEGER PRIMARY KEY AUTOINCREMENT,
    refSoin INTEGER,
    refFiche INTEGER,
    dateAdministration TEXT,
    periodicite TEXT,
    prevenir INTEGER NOT NULL DEFAULT 0,
    TraitementFini INTEGER NOT NULL DEFAULT 0,
    observation TEXT,
    -- Version 4: the day the treatment was finished, NULL while it runs.
    dateFin TEXT
);
CREATE INDEX idxSoinIndividuelFiche ON SoinIndividuel (refFiche);
CREATE INDEX idxSoinIndividuelFini ON SoinIndividuel (TraitementFini);
-- Version 8: the treatments given within some dates.
CREATE INDEX idxSoinIndividuelDate ON SoinIndividuel (dateAdministration);

CREATE TABLE SoinCollectif (
    detailSoinCollectif INTEGER PRIMARY KEY AUTOINCREMENT,
    refSoin INTEGER,
    refVoliere INTEGER,
    dateAdministration TEXT,
    periodicite TEXT,
    prevenir INTEGER NOT NULL DEFAULT 0,
    TraitementFini INTEGER NOT NULL DEFAULT 0,
    observation TEXT
);
CREATE INDEX idxSoinCollectifVoliere ON SoinCollectif (refVoliere);
CREATE INDEX idxSoinCollectifFini ON SoinCollectif (TraitementFini);
CREATE INDEX idxSoinCollectifDate ON SoinCollectif (dateAdministration);

CREATE TABLE Souches (
    refSouche INTEGER PRIMARY KEY AUTOINCREMENT,
    nomSouche TEXT
);
CREATE TABLE Varietes (
    refVariete INTEGER PRIMARY KEY AUTOINCREMENT,
    nomVariete TEXT
);
CREATE TABLE Expositions (
    refExpo INTEGER PRIMARY KEY AUTOINCREMENT,
    nomExpo TEXT
);
CREATE TABLE Championats (
    refChampionat INTEGER PRIMARY KEY AUTOINCREMENT,
    nomChampionat TEXT
);
CREATE TABLE Prix (
    refPrix INTEGER PRIMARY KEY AUTOINCREMENT,
    nomPrix TEXT,
    equivPoints REAL NOT NULL DEFAULT 0
);
CREATE INDEX idxPrixNom ON Prix (nomPrix);

CREATE TABLE ResultatExpositions (
    refResultat INTEGER PRIMARY KEY AUTOINCREMENT,
    refFiche INTEGER,
    refChampionatDe TEXT,
    refExpo TEXT,
    resultatExpo TEXT,
    pointObtenu REAL, -- Version 5: a result may have no points
    dateExpo TEXT,
    commentaires TEXT
);
CREATE INDEX idxResultatsFiche ON ResultatExpositions (refFiche);
-- Version 8: the results of shows held within some dates.
CREATE INDEX idxResultatsDate ON ResultatExpositions (dateExpo);

CREATE TABLE Requetes (
    refRequete INTEGER PRIMARY KEY AUTOINCREMENT,
    nomRequete TEXT,
    commentaire TEXT,
    sourceRequete TEXT
);
CREATE INDEX idxRequetesNom ON Requetes (nomRequete);

INSERT INTO Params (DelaiEclosion, prevenirEclosion, prevenirTraitement) VALUES (18, 1, 1);
