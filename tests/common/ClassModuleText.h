#pragma once
// The head of a class module CWindow as the development environment saves it, for the
// tests that insert below it.
#include <QByteArray>

inline const QByteArray CWindowClassHead = "VERSION 1.0 CLASS\r\n"
                                           "BEGIN\r\n"
                                           "  MultiUse = -1  'True\r\n"
                                           "END\r\n"
                                           "Attribute VB_Name = \"CWindow\"\r\n"
                                           "Attribute VB_Exposed = False\r\n"
                                           "Option Explicit\r\n";
