Pump house
100
500
400
3
0.8
1
1
0
0
0
