#pragma once
// Each subsystem's cases, in the order they run, and its rows of the table.
#include "BenchSupport.h"

QList<BenchCase> breedingCases();
QList<BenchCase> compactionCases(); // run last: it replaces the file under the raw connection
QList<Operation> breedingRows();

QList<BenchCase> recordCases();
QList<Operation> recordRows();
QList<Navigation> recordNavigations();

QList<BenchCase> reproductionCases();
QList<Operation> reproductionRows();
QList<Navigation> reproductionNavigations();

QList<BenchCase> printingCases();
QList<Operation> printingRows();

QList<BenchCase> careCases();
QList<Operation> careRows();
QList<Navigation> careNavigations();

QList<BenchCase> statisticsCases();
QList<Operation> statisticsRows();
// The saved search its cases load, in the form the hit parade writes it.
void addMeasuredSearch();

QList<BenchCase> genealogyCases();
QList<Operation> genealogyRows();

// The conversion of an Access breeding; the Jet 4 file is written from the breeding when it first runs.
QList<BenchCase> importCases();
QList<Operation> importRows();
