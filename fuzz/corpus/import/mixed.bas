Const A = 1
Const B As Long = &H10 ' b
Public Declare Function GetTickCount Lib "kernel32" () As Long
Type POINTAPI ' a point
    x As Long
    y As Long
End Type
ÿConst a = 2
Const A = 3
